/*
 * Gives window tests a real CMainFrame whose link, wire, prompts and clock are test doubles that
 * the test sets or reads directly. SetUp builds the frame and opens the live page; a fixture with
 * its own SetUp must call this one before it uses the frame.
 */
#pragma once
// A main frame built with the test seams.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CMainFrame.h"
#include "CommandSender.h"
#include "FakeLink.h"
#include "FixedClock.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settings = std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat);
    frame = MakeFrame();
    frame->OpenLivePage();
  }

  std::unique_ptr<CMainFrame> MakeFrame() {
    return std::make_unique<CMainFrame>(
        FrameServices{link, commands, wire, prompts, clock, readings, *settings},
        FrameDocuments{liveDoc, openDoc, compareDoc});
  }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  FakeLink link;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FixedClock clock;
  LiveReadings readings;
  CKIVDoc liveDoc;
  CKIVOpenDoc openDoc;
  CCompareDoc compareDoc;
  // Declared last and so destroyed first, while the services and documents handed to it still
  // exist.
  std::unique_ptr<CMainFrame> frame;
};
