#pragma once

#include <functional>
#include <string>

namespace widgets {

// Everything that can raise an event: the window and its controls. Handlers receive it as sender.
class Object {
  public:
    explicit Object(std::string name) : name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

using Handler = std::function<void(Object& sender)>;

} // namespace widgets
