#pragma once

#include <QObject>

#include <functional>

// Every test class of a folder registers itself with MIVORA_TEST(Class) below its
// definition; the folder's one test executable runs them all (tests/support/TestMain.cpp).
// MIVORA_TEST_CLASS=Name in the environment runs only that class; further command-line
// arguments go to Qt Test as usual (a test function name, -v2, ...).
namespace TestRegistry {
using Factory = QObject *(*)();
bool add(const char *name, Factory factory);
// A test that needs the program's own event delivery (the application object's
// notify()) sets it here for its run and clears it after (an empty hook).
using NotifyHook = std::function<bool(QObject *, QEvent *, const std::function<bool()> &deliver)>;
void setNotifyHook(NotifyHook hook);
} // namespace TestRegistry

#define MIVORA_TEST(Class)                                                                 \
    static const bool Class##_registered =                                                 \
        TestRegistry::add(#Class, []() -> QObject * { return new Class; });
