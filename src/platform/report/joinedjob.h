#pragma once

#include "platform/core/error.h"
#include "platform/report/device.h"

namespace vrexa::report {

// Makes one job of the generations of several reports: the first generation starts the device's
// job, the pages of every generation follow one another, and finish() ends the job. A failed
// generation cancels it, and so does destroying it without finish(): a file device then leaves
// its target as it was.
class JoinedJob : public Device {
 public:
  explicit JoinedJob(Device& device) : device_(device) {}
  ~JoinedJob() override { cancelJob(); }
  JoinedJob(const JoinedJob&) = delete;
  JoinedJob& operator=(const JoinedJob&) = delete;

  void startJob(const JobInfo& job) override {
    if (state_ == State::Idle) device_.startJob(job);
    if (state_ == State::Idle) state_ = State::Started;
  }
  void receivePage(const Page& page) override {
    if (state_ == State::Started) device_.receivePage(page);
  }
  void endJob() override {}  // the job goes on with the next report
  void cancelJob() override {
    if (state_ == State::Started) device_.cancelJob();
    state_ = State::Over;
  }
  bool drawsPages() const override { return device_.drawsPages(); }

  // Ends the device's job; throws what the device throws (its output then stays untouched).
  void finish() {
    if (state_ != State::Started) throw Error(QStringLiteral("Nenhuma página foi gerada."));
    state_ = State::Over;
    device_.endJob();
  }

 private:
  enum class State { Idle, Started, Over };
  Device& device_;
  State state_ = State::Idle;
};

}  // namespace vrexa::report
