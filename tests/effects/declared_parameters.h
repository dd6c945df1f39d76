// Every parameter an effect sets must be declared by some stage of its program: a name that none
// declares is a typo or a renamed constant, and draws wrong without a word. A test program that
// includes this fails when any program of g_proxy was given such a name.
#pragma once

#include "System/Globals.h"

#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Proxy.h"

#include <gtest/gtest.h>

// Fails the running test (or the test program, between tests) for every name that a program of
// g_proxy was given and none of its stages declares.
inline void ExpectEveryParameterDeclared()
{
    if (!g_proxy)
        return;
    for (int i = g_proxy->programs.Begin(); i >= 0; i = g_proxy->programs.Next(i))
        for (const Vesk::String& name : g_proxy->programs.GetValue(i)->undeclared)
            ADD_FAILURE() << g_proxy->programs.GetKey(i).CStr() << " declares no parameter \"" << name.CStr()
                          << "\", which is set on it";
}

// Checks at the end of the test program; whoever replaces g_proxy checks before.
class DeclaredParameters : public ::testing::Environment
{
public:
    void TearDown() override { ExpectEveryParameterDeclared(); }
};

inline ::testing::Environment* const declaredParameters =
    ::testing::AddGlobalTestEnvironment(new DeclaredParameters);
