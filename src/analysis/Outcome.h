#pragma once
// A value, or the reason in plain English words why there is none. The
// analysis functions return this instead of throwing, so that a page can show
// (and translate) the reason and the headless tool can print it.

#include <optional>
#include <string>
#include <utility>

namespace analysis {

// What a refusing function returns; converts to any Outcome.
struct Refusal {
  std::string reason;
};

template <class T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}
  Outcome(Refusal refusal) : reason_(std::move(refusal.reason)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  const T& operator*() const { return *value_; }

  // Empty when ok().
  const std::string& reason() const { return reason_; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

}  // namespace analysis
