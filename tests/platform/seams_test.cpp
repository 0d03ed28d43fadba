/*
 * Tests the two replaceable hooks: message boxes go through an installed handler, and Synchronize
 * goes through an installed synchronizer or runs the function itself. Each Install call returns
 * the hook it replaced, and each test puts that one back so later tests see the hook they started
 * with.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/message_box.h"
#include "platform/synchronize.h"

namespace rz47 {
namespace {

// An empty handler stands for none, and ShowMessageBox then answers kIdNone.
TEST(MessageBoxSeam, WithoutAHandlerNoBoxCanBeShown) {
  MessageBoxHandler previous = InstallMessageBoxHandler({});
  EXPECT_EQ(ShowMessageBox("text", "caption", kMbStopOk, 0), kIdNone);
  InstallMessageBoxHandler(previous);
}

TEST(MessageBoxSeam, HandlerGetsTheArgumentsAndItsAnswerIsReturned) {
  std::string seenText, seenCaption;
  std::uint32_t seenFlags = 0;
  int seenLang = -1;
  MessageBoxHandler previous = InstallMessageBoxHandler(
      [&](const std::string& text, const std::string& caption, std::uint32_t flags, int lang) {
        seenText = text;
        seenCaption = caption;
        seenFlags = flags;
        seenLang = lang;
        return kIdYes;
      });
  EXPECT_EQ(ShowMessageBox("Save x ?", "Warning", kMbYesNoCancelQuestion, 1), kIdYes);
  EXPECT_EQ(seenText, "Save x ?");
  EXPECT_EQ(seenCaption, "Warning");
  EXPECT_EQ(seenFlags, 0x2023u);
  EXPECT_EQ(seenLang, 1);
  InstallMessageBoxHandler(previous);
}

TEST(SynchronizeSeam, RunsThroughTheInstalledMechanismOrDirectly) {
  int runs = 0;
  Synchronize([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  std::thread::id ranOn;
  std::thread uiThread;
  // This synchronizer runs the function on a thread of its own and joins it, so runs is already 2
  // when Synchronize returns, and ranOn differs from the test's thread.
  SynchronizeFn previous = InstallSynchronizer([&](const std::function<void()>& fn) {
    std::thread t(fn);
    ranOn = t.get_id();
    t.join();
  });
  Synchronize([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  InstallSynchronizer(previous);
}

}  // namespace
}  // namespace rz47
