/*
 * Seals secrets into text and opens them again with a key file kept under the configuration
 * folder. The fixture points that folder at a scratch directory, and the key appears there on the
 * first sealing. The tests then alter the text, the key file or the number of threads, and expect
 * an empty result from sealing or no value from opening when something does not fit.
 */
#include "TestSupport.h"

#include <platform/Folders.h>
#include <platform/Protect.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace platform {
namespace {

using test::ScopedEnv;
using test::ScratchFolder;

// Each test gets its own configuration folder, so its key is its own.
class Protect : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Declared after folder because its value is taken from folder.path(); members are built in
    // declaration order.
    ScopedEnv config{"XDG_CONFIG_HOME", folder.path().string()};
    std::filesystem::path KeyFile() const { return folder / "TavrinNET" / "key"; }
};

TEST_F(Protect, RoundTripsAndCreatesAPrivateKey)
{
    // The last entry passes its length of 3, otherwise the string would end at the embedded null
    // byte.
    const std::string secrets[] = {"", "p", "pässwörd 密码", std::string(1000, 'x'), std::string("a\0b", 3)};
    for (const std::string& secret : secrets) {
        const std::string sealed = ProtectSecret(secret);
        ASSERT_FALSE(sealed.empty());
        // A short secret such as "p" could turn up in the encoded text by chance, and an empty one
        // is found in any string.
        if (secret.size() >= 8) {
            EXPECT_EQ(sealed.find(secret), std::string::npos);
        }
        for (char c : sealed) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=');
        EXPECT_EQ(UnprotectSecret(sealed), secret);
    }
    struct stat st {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    // A fresh nonce every time.
    EXPECT_NE(ProtectSecret("same"), ProtectSecret("same"));
}

TEST_F(Protect, AnythingWrongGivesNothing)
{
    const std::string sealed = ProtectSecret("secret");
    ASSERT_FALSE(sealed.empty());

    // These cover empty, malformed, shortened, extended and shifted text; "AQ==" is well-formed
    // but decodes to a single byte.
    std::vector<std::string> bad = {"", "====", "not base64!", sealed.substr(0, sealed.size() - 4),
                                    sealed + "AAAA", sealed.substr(1), "AQ==", std::string(sealed.size(), 'A')};
    // Every single changed character (version, nonce, ciphertext, tag) is detected.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::string changed = sealed;
        // Padding carries no data, so it is left alone.
        if (changed[i] == '=') continue;
        // The replacement is still a base64 letter and differs from the old one, so a refusal
        // cannot be blamed on a character outside the alphabet.
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        bad.push_back(changed);
    }
    for (const std::string& text : bad) EXPECT_EQ(UnprotectSecret(text), std::nullopt) << text;
}

TEST_F(Protect, AnotherKeyCannotOpenIt)
{
    const std::string sealed = ProtectSecret("secret");
    ASSERT_TRUE(std::filesystem::remove(KeyFile()));
    // Without a key nothing opens, and unprotecting does not make one.
    EXPECT_EQ(UnprotectSecret(sealed), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    // Sealing creates a key where opening did not, so the old text now meets a different key.
    ASSERT_FALSE(ProtectSecret("x").empty());  // a new key
    EXPECT_EQ(UnprotectSecret(sealed), std::nullopt);
}

TEST_F(Protect, ABrokenKeyFileIsNeitherUsedNorReplaced)
{
    std::filesystem::create_directories(KeyFile().parent_path());
    test::WriteBytes(KeyFile(), "short");
    // Replacing a damaged key would make earlier sealed texts unreadable for good, so sealing
    // gives an empty string instead.
    EXPECT_TRUE(ProtectSecret("x").empty());
    EXPECT_EQ(test::ReadBytes(KeyFile()), "short");
}

TEST_F(Protect, ConcurrentFirstUseAgreesOnOneKey)
{
    std::vector<std::string> sealed(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element and the vector never grows, so no lock is needed. If two
    // threads kept different keys, some texts would fail to open after the joins.
    for (std::size_t i = 0; i < sealed.size(); ++i)
        threads.emplace_back([&sealed, i] { sealed[i] = ProtectSecret("s" + std::to_string(i)); });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < sealed.size(); ++i) EXPECT_EQ(UnprotectSecret(sealed[i]), "s" + std::to_string(i));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(KeyFile().parent_path())) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary key files left
}

}  // namespace
}  // namespace platform
