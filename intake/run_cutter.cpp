#include "run_cutter.h"

namespace tarvo::intake {

void RunCutter::TakeLine(std::string&& line) {
    ++lineNumber_;
    if (line.find('?') != std::string::npos) {
        ++markerCount_;
        CloseStretch(markerCount_ == 1);
        if (markerCount_ > 1) {
            HandOver(markerCount_ - 1, false);
        }
        dropRest_ = false;
        lines_.clear();
        lines_.push_back(std::move(line));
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
    lines_.push_back(std::move(line));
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
    if (callbacks_.consumeRun) {
        callbacks_.consumeRun(lines_, runNumber, lastRun);
    }
    lines_.clear();
}

void RunCutter::CloseStretch(bool discarded) {
    if (stretch_ && !discarded && callbacks_.droppedLines) {
        callbacks_.droppedLines(*stretch_);
    }
    stretch_.reset();
}

}  // namespace tarvo::intake
