/*
 * Checks the password guarding the settings, from key derivation up to what lands on disk.
 * DeriveKey is compared with known results; the other tests run Change and Check on a QSettings
 * object backed by an INI file in a temporary folder. They cover the switch from the factory
 * password to a stored one, the salt, and entries that are empty or damaged.
 */
#include "SettingsPassword.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {

using SettingsPassword::Change;
using SettingsPassword::Check;

// The hex text must be lower case, as QByteArray::toHex produces it, and hold two digits per key
// byte.
struct DerivationVector {
  const char* password;
  const char* salt;
  int iterations;
  // SHA-256 yields 32 bytes per block, so a 40-byte key takes one whole block and 8 bytes of a
  // second.
  int keyBytes;
  const char* hex;
};

// Published PBKDF2-HMAC-SHA256 vectors; the last spans two output blocks.
TEST(SettingsPasswordTest, DeriveKeyMatchesPublishedVectors) {
  const DerivationVector vectors[] = {
      {"password", "salt", 1, 32,
       "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, 32,
       "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.password);
    EXPECT_EQ(SettingsPassword::DeriveKey(v.password, v.salt, v.iterations, v.keyBytes).toHex(),
              QByteArray(v.hex));
  }
}

// Gives each test its own INI file, so a stored password never carries over and every test starts
// with the factory one.
class SettingsPasswordStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("profile.ini");
    settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  // QSettings holds changes in memory, so sync must come before the file is read. A file that
  // cannot be opened gives an empty array. Not to be called after settings.reset(), since it uses
  // the pointer.
  QByteArray FileBytes() {
    settings->sync();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order: settings goes first and can still write its file while
  // the folder exists.
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<QSettings> settings;
};

TEST_F(SettingsPasswordStore, FactoryPasswordHoldsUntilChangedAndIsNeverWritten) {
  EXPECT_TRUE(Check(*settings, QStringLiteral("quartz")));
  // Near misses: other case, a trailing space, one letter short, nothing at all, and the word
  // doubled.
  for (const char* wrong : {"Quartz", "quartz ", "quart", "", "quartzquartz"})
    EXPECT_FALSE(Check(*settings, QString::fromUtf8(wrong))) << wrong;
  EXPECT_FALSE(FileBytes().contains("quartz"));
  // Checking a password must not create an entry as a side effect.
  EXPECT_FALSE(settings->contains(QStringLiteral("SettingsPassword/Digest")));
}

TEST_F(SettingsPasswordStore, ChangedPasswordReplacesFactoryOneAndSurvivesRestart) {
  const QString fresh = QStringLiteral("样品室7000");
  ASSERT_TRUE(Change(*settings, fresh));
  EXPECT_TRUE(Check(*settings, fresh));
  EXPECT_FALSE(Check(*settings, QStringLiteral("quartz")));
  // One digit short of the new password, so a match on a leading part would be caught.
  EXPECT_FALSE(Check(*settings, QStringLiteral("样品室700")));

  const QByteArray bytes = FileBytes();
  EXPECT_FALSE(bytes.contains(fresh.toUtf8()));
  EXPECT_FALSE(bytes.contains("quartz"));
  // Catches a password that is merely encoded rather than hashed.
  EXPECT_FALSE(bytes.contains(fresh.toUtf8().toBase64()));

  // Destroying the object flushes it to disk; the second object on the same path then plays the
  // restarted program.
  settings.reset();
  QSettings reopened(path, QSettings::IniFormat);
  EXPECT_TRUE(Check(reopened, fresh));
  EXPECT_FALSE(Check(reopened, QStringLiteral("quartz")));
}

TEST_F(SettingsPasswordStore, EachChangeDrawsAFreshSalt) {
  ASSERT_TRUE(Change(*settings, QStringLiteral("same")));
  const QVariant salt1 = settings->value(QStringLiteral("SettingsPassword/Salt"));
  const QVariant digest1 = settings->value(QStringLiteral("SettingsPassword/Digest"));
  ASSERT_TRUE(Change(*settings, QStringLiteral("same")));
  // With the same password twice, only a new salt can make the two digests differ.
  EXPECT_NE(settings->value(QStringLiteral("SettingsPassword/Salt")), salt1);
  EXPECT_NE(settings->value(QStringLiteral("SettingsPassword/Digest")), digest1);
  EXPECT_TRUE(Check(*settings, QStringLiteral("same")));
}

// Tried both before and after a change, as a refused call must leave either state in force.
TEST_F(SettingsPasswordStore, EmptyPasswordIsRefusedAndChangesNothing) {
  EXPECT_FALSE(Change(*settings, QString()));
  EXPECT_TRUE(Check(*settings, QStringLiteral("quartz")));
  ASSERT_TRUE(Change(*settings, QStringLiteral("lab")));
  EXPECT_FALSE(Change(*settings, QString()));
  EXPECT_TRUE(Check(*settings, QStringLiteral("lab")));
}

// A damaged entry must not fall back to the factory password, nor hang on a
// huge round count.
TEST_F(SettingsPasswordStore, DamagedEntryAcceptsNothing) {
  struct Damage {
    const char* key;
    // A QVariant lets a row store a number or a text under the same key, including text where a
    // round count belongs.
    QVariant value;
  };
  const Damage damages[] = {
      {"SettingsPassword/Digest", QStringLiteral("AAAA")},
      {"SettingsPassword/Iterations", 0},
      {"SettingsPassword/Iterations", 2000000000},
      {"SettingsPassword/Iterations", QStringLiteral("many")},
      {"SettingsPassword/Salt", QString()},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.key);
    // Starts each row from a complete, valid entry, so the one key overwritten below is the only
    // damage.
    settings->clear();
    ASSERT_TRUE(Change(*settings, QStringLiteral("lab")));
    settings->setValue(QString::fromLatin1(d.key), d.value);
    EXPECT_FALSE(Check(*settings, QStringLiteral("lab")));
    EXPECT_FALSE(Check(*settings, QStringLiteral("quartz")));
  }
}

}  // namespace
