/*
 * Checks that InstanceMutex reports an existing holder of the same name, both within one process
 * and across processes. The second test forks a child that takes the name and answers through a
 * pipe. It then kills the child and expects the name to be free again without any release call.
 */
#include "platform/win/instance_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace zudu::win {
namespace {

std::string UniqueName() {
    // The process id keeps names apart when several test programs run at once.
    return "zudu-test-" + std::to_string(::getpid());
}

TEST(InstanceMutexTest, SecondHolderSeesTheFirstUntilItIsReleased) {
    const std::string name = UniqueName();
    auto first = std::make_unique<InstanceMutex>(name);
    ASSERT_FALSE(first->AlreadyExists());
    EXPECT_TRUE(InstanceMutex(name).AlreadyExists());
    first.reset();
    EXPECT_FALSE(InstanceMutex(name).AlreadyExists());
}

TEST(InstanceMutexTest, TheLockDiesWithAKilledProcess) {
    const std::string name = UniqueName() + "-crash";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceMutex held(name);
        const char byte = held.AlreadyExists() ? 'n' : 'y';
        (void)::write(ready[1], &byte, 1);
        // Keeps the child, and so its hold on the name, alive until the parent kills it.
        for (;;)
            ::pause();
    }
    char byte = 0;
    // Blocks until the child has taken the name; 'y' means the child found no earlier holder.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_TRUE(InstanceMutex(name).AlreadyExists());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(InstanceMutex(name).AlreadyExists());
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace zudu::win
