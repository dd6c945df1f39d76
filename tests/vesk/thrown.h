// Test helper: what a Vesk::Exception thrown by an action says, checked field by field.
#pragma once

#include <Vesk/Exception.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

template <class Action> std::optional<Vesk::Exception> Thrown(Action action)
{
    try
    {
        action();
    }
    catch (const Vesk::Exception& e)
    {
        return e;
    }
    return std::nullopt;
}

// The message, source and line of the exception `action` throws.
template <class Action>
void ExpectThrows(const std::string& message, const char* source, int line, Action action)
{
    std::optional<Vesk::Exception> e = Thrown(action);
    ASSERT_TRUE(e) << "no exception; expected " << message;
    EXPECT_EQ(message, e->message.CStr());
    EXPECT_STREQ(source, e->source.CStr());
    EXPECT_EQ(line, e->line);
}
