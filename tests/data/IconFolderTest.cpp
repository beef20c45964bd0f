#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "SchematicImages.h"

// A build folder keeps the images beside the program; an installed program
// in PREFIX/bin finds them in PREFIX/share/kiv7000/Icon.
TEST(IconFolder, BesideTheProgramThenInstalledShareThenBesideAgain) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir prefix(root.path());
  ASSERT_TRUE(prefix.mkpath("bin"));
  const QString bin = prefix.filePath("bin");

  EXPECT_EQ(IconFolderFor(bin), QDir(bin).filePath("Icon"));  // neither: as before

  ASSERT_TRUE(prefix.mkpath("share/kiv7000/Icon"));
  EXPECT_EQ(IconFolderFor(bin), prefix.filePath("share/kiv7000/Icon"));

  ASSERT_TRUE(prefix.mkpath("bin/Icon"));
  EXPECT_EQ(IconFolderFor(bin), QDir(bin).filePath("Icon"));
}
