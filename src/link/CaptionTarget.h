#pragma once
// The window whose caption shows the state of the instrument connection.

#include <string>

class CaptionTarget {
 public:
  virtual ~CaptionTarget() = default;
  virtual void SetCaption(const std::string& utf8) = 0;
};
