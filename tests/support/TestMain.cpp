#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>
#include <vector>

#include "common/ChildMode.h"

#ifdef MIVORA_TEST_WITHOUT_WIDGETS
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

namespace {
struct Entry
{
    const char *name;
    TestRegistry::Factory factory;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

// An exception that escapes Qt's event dispatch ends in std::terminate. Left to abort(),
// the test library's signal handler could keep reporting the signal without end; say what
// escaped and leave at once instead, so CTest sees a failure and not a hang.
[[noreturn]] void leaveOnTerminate()
{
    const char *what = "an exception that is not a std::exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "FAIL!  : uncaught exception: %s\n", e.what());
            std::fflush(stderr);
            _exit(134);
        } catch (...) {
        }
    } else {
        what = "std::terminate without an exception";
    }
    std::fprintf(stderr, "FAIL!  : %s\n", what);
    std::fflush(stderr);
    _exit(134);
}
} // namespace

bool TestRegistry::add(const char *name, Factory factory)
{
    entries().push_back({name, factory});
    return true;
}

int main(int argc, char **argv)
{
    std::set_terminate(leaveOnTerminate);
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;

    // Run by hand the same as under CTest: the fixtures of this checkout, offscreen, and a
    // failure reported at once instead of a stack dump that can stop in a debugger.
    setenv("MIVORA_FIXTURES", MIVORA_FIXTURES_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTEST_DISABLE_STACK_DUMP", "1", 0);

    // Tests never see the user's settings, desktop files or caches.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("MIVORA_TEST_HOME", root.constData(), 1);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; CI has none.
        const QByteArray runtime = root + "/runtime";
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    }

    TestApplication app(argc, argv);
    const QByteArray only = qgetenv("MIVORA_TEST_CLASS");
    int failed = 0;
    int ran = 0;
    for (const Entry &entry : entries()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        QObject *test = entry.factory();
        failed += QTest::qExec(test, argc, argv) != 0 ? 1 : 0;
        delete test;
        ++ran;
    }
    if (ran == 0) {
        qWarning("No test class ran");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
