#include "run_cutter.h"

namespace tarvo::intake {

void RunCutter::TakeLine(std::string_view line) {
    ++lineNumber_;
    if (line.find('?') != std::string_view::npos) {
        ++markerCount_;
        CloseStretch(markerCount_ == 1);
        if (markerCount_ > 1) {
            HandOver(markerCount_ - 1, false);
        }
        dropRest_ = false;
        lines_.clear();
        lines_.push_back(line);
        return;
    }
    if (dropRest_ || line.size() >= kLongLineLength) {
        if (!dropRest_) {
            dropRest_ = true;
            stretch_ = DroppedStretch{markerCount_, lineNumber_, 0};
        }
        ++stretch_->droppedLines;
        return;
    }
    lines_.push_back(line);
}

CutResult RunCutter::Finish() {
    CloseStretch(false);
    if (lines_.empty()) {
        return CutResult::NoFinalRun;
    }
    HandOver(markerCount_, true);
    return CutResult::FinalRunHanded;
}

void RunCutter::HandOver(int runNumber, bool lastRun) {
    const std::size_t textBytes = lines_.textBytes();
    const std::size_t lineCount = lines_.size();
    if (callbacks_.consumePackedRun) {
        callbacks_.consumePackedRun(lines_, runNumber, lastRun);
    } else if (callbacks_.consumeRun) {
        RunLines lines = lines_.Unpacked();
        callbacks_.consumeRun(lines, runNumber, lastRun);
    }
    lines_.clear();
    // A consumer that took the run away took its buffers: the next run gets
    // room for one of this size at once rather than growing into it.
    if (!lastRun && lines_.textCapacity() < textBytes) {
        lines_.reserve(textBytes, lineCount);
    }
}

void RunCutter::CloseStretch(bool discarded) {
    if (stretch_ && !discarded && callbacks_.droppedLines) {
        callbacks_.droppedLines(*stretch_);
    }
    stretch_.reset();
}

}  // namespace tarvo::intake
