/*
 * Decides whether standard error holds exactly the expected write error line, and on a mismatch
 * returns a failure that quotes the text found. With kNoReason or an errno value the whole text is
 * compared; with 0 only its shape is.
 */
#include "write_error_check.h"

#include "report_check.h"

#include <cstring>

namespace {

const std::string kStart = "feladat36: write error";

testing::AssertionResult NotA(const std::string &what, const std::string &err) {
  return testing::AssertionFailure()
         << "standard error holds " << testing::PrintToString(err) << ", not "
         << what;
}

} // namespace

testing::AssertionResult IsWriteError(const std::string &err, int reason) {
  if (reason == kNoReason) {
    const std::string line = kStart + kLineEnd;
    if (err != line) {
      return NotA("the write error without a reason, " +
                      testing::PrintToString(line),
                  err);
    }
    return testing::AssertionSuccess();
  }
  const std::string start = kStart + ": ";
  if (reason != 0) {
    const std::string line = start + std::strerror(reason) + kLineEnd;
    if (err != line) {
      return NotA("the write error for its reason, " +
                      testing::PrintToString(line),
                  err);
    }
    return testing::AssertionSuccess();
  }
  // Words of any length, but some, on the one line.
  if (err.rfind(start, 0) != 0 ||
      err.size() <= start.size() + kLineEnd.size() ||
      err.find(kLineEnd) != err.size() - kLineEnd.size()) {
    // A missing line end, or one before the end of the text, is rejected. The length is tested
    // before the subtraction, which therefore cannot wrap around.
    return NotA("one line of the write error and a reason", err);
  }
  return testing::AssertionSuccess();
}
