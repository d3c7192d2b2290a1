#pragma once

// A text area without a display: applies the edits of a run's output as the real area does,
// and keeps its text twice, as it lays out (every line feed) and as it is copied (without the
// line feeds that the edits mark as the area's own).

#include "logic/area_edit.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>

namespace test_support {

class AreaModel {
  public:
    void apply(const logic::AreaEdit& edit) {
        if (edit.keep > tailBytes_) {
            throw std::logic_error("an edit keeps more than the line shown");
        }
        const std::size_t cut = laidOut_.size() - tailBytes_ + edit.keep;
        laidOut_.resize(cut);
        breaks_.erase(breaks_.lower_bound(cut), breaks_.end());
        for (const std::size_t at : edit.breaks) {
            if (edit.text.at(at) != '\n') {
                throw std::logic_error("a break that is no line feed");
            }
            breaks_.insert(cut + at);
        }
        laidOut_ += edit.text;
        tailBytes_ = edit.tailBytes;
        if (tailBytes_ > laidOut_.size()) {
            throw std::logic_error("a line being written longer than the text");
        }
    }
    // Every line feed, the area's own too.
    const std::string& laidOut() const { return laidOut_; }
    // What copying gives.
    std::string copied() const {
        std::string text;
        for (std::size_t at = 0; at < laidOut_.size(); ++at) {
            if (!breaks_.contains(at)) {
                text.push_back(laidOut_[at]);
            }
        }
        return text;
    }

  private:
    std::string laidOut_;
    std::set<std::size_t> breaks_;
    std::size_t tailBytes_ = 0;
};

} // namespace test_support
