// Every parameter an effect sets must be declared by some stage of its program: a name that none
// declares is a typo or a renamed constant, and draws wrong without a word. A test program that
// includes this fails when, by its end, any program of g_proxy was given such a name.
#pragma once

#include "System/Globals.h"

#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Proxy.h"

#include <gtest/gtest.h>

class DeclaredParameters : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!g_proxy)
            return;
        for (int i = g_proxy->programs.Begin(); i >= 0; i = g_proxy->programs.Next(i))
            for (const Vesk::String& name : g_proxy->programs.GetValue(i)->undeclared)
                ADD_FAILURE() << g_proxy->programs.GetKey(i).CStr() << " declares no parameter \"" << name.CStr()
                              << "\", which is set on it";
    }
};

inline ::testing::Environment* const declaredParameters =
    ::testing::AddGlobalTestEnvironment(new DeclaredParameters);
