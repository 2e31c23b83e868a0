// The catalogue reader against .mo files built here byte by byte, in both
// byte orders, and against damaged ones, which it refuses whole.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/message_catalogue.h"
#include "core/translation.h"

namespace tavix {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

void PutWord(std::string& bytes, size_t at, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
    }
}

// A .mo file as msgfmt lays it out: header, the two tables, then the strings
// each with its terminating zero. No hash table: readers may ignore it.
std::string MoFile(const Entries& entries, bool bigEndian = false) {
    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t ids = 28, texts = ids + 8 * count;
    std::string bytes(texts + 8 * count, '\0');
    PutWord(bytes, 0, 0x950412DE, bigEndian);
    PutWord(bytes, 8, count, bigEndian);
    PutWord(bytes, 12, ids, bigEndian);
    PutWord(bytes, 16, texts, bigEndian);
    for (int table = 0; table < 2; ++table) {
        for (uint32_t i = 0; i < count; ++i) {
            const std::string& text = table == 0 ? entries[i].first : entries[i].second;
            PutWord(bytes, (table == 0 ? ids : texts) + 8 * i, static_cast<uint32_t>(text.size()), bigEndian);
            PutWord(bytes, (table == 0 ? ids : texts) + 8 * i + 4, static_cast<uint32_t>(bytes.size()), bigEndian);
            bytes += text;
            bytes += '\0';
        }
    }
    return bytes;
}

const Entries kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"保存", "Save"},
    {std::string("picture name in a sentence") + '\x04' + "开机画面", "boot picture"},
    {"开机画面", "Boot picture"},
    {std::string("%1 文件") + '\0' + "%1 文件们", std::string("%1 file") + '\0' + "%1 files"},
    {"未翻译", ""},
};

TEST(MessageCatalogue, FindsEachTranslationInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const std::optional<MessageCatalogue> catalogue = MessageCatalogue::Parse(MoFile(kEntries, bigEndian));
        ASSERT_TRUE(catalogue) << "big endian: " << bigEndian;
        EXPECT_STREQ(catalogue->Find("保存"), "Save");
        EXPECT_STREQ(catalogue->Find("开机画面"), "Boot picture");
        EXPECT_STREQ(catalogue->Find(std::string("picture name in a sentence") + '\x04' + "开机画面"), "boot picture");
        // A plural entry answers its singular id with its first form.
        EXPECT_STREQ(catalogue->Find("%1 文件"), "%1 file");
        // Untranslated and unknown ids, and the header, give nothing: the
        // program then shows its own text.
        EXPECT_EQ(catalogue->Find("未翻译"), nullptr);
        EXPECT_EQ(catalogue->Find("没有的"), nullptr);
        EXPECT_EQ(catalogue->Find(""), nullptr);
    }
}

// Offsets of the first id's length and offset words, and of the table words.
constexpr size_t kCountWord = 8, kFirstIdLength = 28, kFirstIdOffset = 32;

struct DamageCase {
    const char* name;
    std::string (*damage)(std::string);
};

const DamageCase kDamages[] = {
    {"empty", [](std::string) { return std::string(); }},
    {"header_cut", [](std::string bytes) { return bytes.substr(0, 20); }},
    {"wrong_magic", [](std::string bytes) { return bytes[0] = 'X', bytes; }},
    {"later_major_revision", [](std::string bytes) { return PutWord(bytes, 4, 0x10000, false), bytes; }},
    {"count_past_the_end", [](std::string bytes) { return PutWord(bytes, kCountWord, 1000, false), bytes; }},
    {"count_near_four_billion", [](std::string bytes) { return PutWord(bytes, kCountWord, 0xFFFFFFF0, false), bytes; }},
    {"table_past_the_end", [](std::string bytes) { return PutWord(bytes, 12, 0xFFFFFFF0, false), bytes; }},
    {"string_past_the_end", [](std::string bytes) {
         return PutWord(bytes, kFirstIdOffset, static_cast<uint32_t>(bytes.size()), false), bytes;
     }},
    {"length_near_four_billion", [](std::string bytes) { return PutWord(bytes, kFirstIdLength, 0xFFFFFFFF, false), bytes; }},
    {"no_terminating_zero", [](std::string bytes) { return bytes.back() = 'x', bytes; }},
    {"cut_in_the_strings", [](std::string bytes) { return bytes.substr(0, bytes.size() - 5); }},
};

class DamagedCatalogue : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCatalogue, IsRefusedWhole) {
    EXPECT_FALSE(MessageCatalogue::Parse(GetParam().damage(MoFile(kEntries))));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCatalogue, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

class MessageInCatalogue : public ::testing::Test {
protected:
    void TearDown() override { UseCatalogue(nullptr); }
};

TEST_F(MessageInCatalogue, SpeaksTheCataloguesLanguageAndFallsBackToItsOwnText) {
    const std::optional<MessageCatalogue> catalogue = MessageCatalogue::Parse(MoFile(kEntries));
    ASSERT_TRUE(catalogue);
    constexpr auto save = Message("保存");
    constexpr auto title = Message("开机画面");
    constexpr auto inSentence = Message("picture name in a sentence", "开机画面");
    constexpr auto untranslated = Message("未翻译");
    EXPECT_STREQ(save.Text(), "保存");
    UseCatalogue(&*catalogue);
    EXPECT_STREQ(save.Text(), "Save");
    EXPECT_STREQ(title.Text(), "Boot picture");
    EXPECT_STREQ(inSentence.Text(), "boot picture");
    EXPECT_STREQ(untranslated.Text(), "未翻译");
    UseCatalogue(nullptr);
    EXPECT_STREQ(inSentence.Text(), "开机画面");
}

struct FillInCase {
    const char* text;
    std::vector<std::string> arguments;
    const char* filled;
};

class FillInText : public ::testing::TestWithParam<FillInCase> {};

TEST_P(FillInText, PutsEachArgumentWhereItsMarkerStands) {
    const FillInCase& c = GetParam();
    std::vector<std::string_view> views(c.arguments.begin(), c.arguments.end());
    std::string filled;
    switch (views.size()) {
        case 1: filled = FillIn(c.text, {views[0]}); break;
        case 2: filled = FillIn(c.text, {views[0], views[1]}); break;
        default: filled = FillIn(c.text, {}); break;
    }
    EXPECT_EQ(filled, c.filled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillInText,
    ::testing::Values(FillInCase{"已替换：%1", {"logo.png"}, "已替换：logo.png"},
                      // A language may put the arguments in another order, or one twice.
                      FillInCase{"%2 of %1, %2 again", {"a", "b"}, "b of a, b again"},
                      // An argument's own markers are not filled in again.
                      FillInCase{"%1 / %2", {"%2", "x"}, "%2 / x"},
                      FillInCase{"100%% %1", {"done"}, "100% done"},
                      // A marker without its argument, and a lone percent, stay as written.
                      FillInCase{"%1 %3 5% %", {"a", "b"}, "a %3 5% %"},
                      FillInCase{"", {}, ""}));

}  // namespace
}  // namespace tavix
