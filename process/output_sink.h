#pragma once

#include <string_view>

namespace process {

// Where a child's output goes as it is read (see OutputReader). Both calls come from the event
// loop; feed() must not run the loop itself, which would not read this pipe meanwhile, and
// finish() may.
class OutputSink {
  public:
    // Bytes as the child wrote them, cut anywhere.
    virtual void feed(std::string_view bytes) = 0;
    // The output has been read to its end: no more comes.
    virtual void finish() = 0;

  protected:
    ~OutputSink() = default;
};

} // namespace process
