/*
 * Defines the single global settings record, starting from DemoSettings' defaults.
 */
#include "System/DemoSettings.h"

DemoSettings g_settings;
