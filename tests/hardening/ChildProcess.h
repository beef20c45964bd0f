#pragma once
// Runs part of a test in a child process, so that it can be killed at any
// moment or given limits the test itself must not have.

#include <sys/types.h>

#include <functional>

// Runs body in a child and waits for it; the child's exit code (body's
// result), or -1 when it did not exit normally.
int InChild(const std::function<int()>& body);

// Starts a child that runs body and exits with 0 when it returned true, 1
// when false. Returns the child's id once body is about to run, or -1.
pid_t StartChild(const std::function<bool()>& body);

// Waits for the child; its exit code, or -1 when it did not exit normally
// (killed) or could not be waited for.
int Reap(pid_t pid);
