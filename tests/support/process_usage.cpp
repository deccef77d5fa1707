#include "tests/support/process_usage.h"

#include <malloc.h>

#include <QDir>
#include <QFile>
#include <fstream>

namespace corvelle::testing {

namespace {

int CountEntries(const char* folder) {
    return static_cast<int>(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

int CountQtPoolThreads() {
    int count = 0;
    const QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)") {
            ++count;
        }
    }
    return count;
}

}  // namespace

ProcessUsage ProcessUsage::Now() {
    // Memory freed but kept by the allocator, in whichever thread's arena it was, is not held;
    // without this the figure swings by a soundfont's size from one look to the next.
    malloc_trim(0);
    ProcessUsage usage;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") status >> usage.threads;
        if (key == "VmRSS:") status >> usage.residentKb;
        status.ignore(1 << 16, '\n');
    }
    status.close();
    // The listing's own descriptor is among them while it reads.
    usage.fileDescriptors = CountEntries("/proc/self/fd") - 1;
    usage.qtPoolThreads = CountQtPoolThreads();
    return usage;
}

std::string ProcessUsage::Describe() const {
    return std::to_string(threads) + " threads (" + std::to_string(qtPoolThreads) +
           " in Qt's pools), " + std::to_string(fileDescriptors) + " descriptors, " +
           std::to_string(residentKb) + " kB resident";
}

}  // namespace corvelle::testing
