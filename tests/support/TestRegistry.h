#pragma once

#include <QObject>

// Every test class of a folder registers itself with MIVORA_TEST(Class) below its
// definition; the folder's one test executable runs them all (tests/support/TestMain.cpp).
// MIVORA_TEST_CLASS=Name in the environment runs only that class; further command-line
// arguments go to Qt Test as usual (a test function name, -v2, ...).
namespace TestRegistry {
using Factory = QObject *(*)();
bool add(const char *name, Factory factory);
} // namespace TestRegistry

#define MIVORA_TEST(Class)                                                                 \
    static const bool Class##_registered =                                                 \
        TestRegistry::add(#Class, []() -> QObject * { return new Class; });
