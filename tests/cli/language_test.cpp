// The tool speaks the language the system's locale variables name, or the
// one --lang names, in every text: usage, messages and reports. Expected
// texts come from the catalogues the build made, looked up by the program's
// own ids.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/message_catalogue.h"
#include "tests/cli/expected_images.h"
#include "core/messages.h"
#include "core/translation.h"
#include "core/user_language.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

namespace fs = std::filesystem;

// The id's text in `language`, from the build's catalogue.
std::string InLanguage(Language language, const char* id) {
    const char* name = CatalogueName(language);
    // When CatalogueName gives no name, the id itself is returned as the text.
    if (!name) return id;
    const fs::path file =
        fs::path(TAVIX_PIC_PATH).parent_path().parent_path() / "share" / "locale" / name / "LC_MESSAGES" / "tavix.mo";
    std::ifstream stream(file, std::ios::binary);
    // Reads the whole file in binary form; if the file cannot be opened, the stream yields no
    // bytes.
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const std::optional<MessageCatalogue> catalogue = MessageCatalogue::Parse(bytes);
    if (!catalogue) throw std::runtime_error("no catalogue at " + file.string());
    const char* text = catalogue->Find(id);
    // A missing catalogue or entry throws, which fails the test with the path or id named.
    if (!text) throw std::runtime_error(std::string("no translation of ") + id);
    return text;
}

// The usage text's id: the tool's own text, which Simplified Chinese shows.
std::string UsageId() {
    ScratchFolder scratch;
    // The usage id is taken from a zh_CN --help run, whose output is the id text itself. A fresh
    // ScratchFolder gives this run its own work and temporary folders.
    return RunTool({"--lang", "zh_CN", "--help"}, {scratch.Work().string(), scratch.Temporary().string(), std::nullopt, nullptr, {}, {}}).out;
}

struct SystemCase {
    const char* name;
    std::vector<std::string> variables;
    Language language;
};

void PrintTo(const SystemCase& c, std::ostream* out) { *out << c.name; }

class SystemLanguage : public ToolTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemLanguage, DecidesTheUsageTextsLanguage) {
    // Each of the four variables the case leaves out is set empty.
    std::vector<std::string> variables = GetParam().variables;
    // Each variable is matched by its name plus '=', so "LANG=" does not match a "LANGUAGE="
    // entry.
    for (const char* name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
        const bool given = std::any_of(variables.begin(), variables.end(),
                                       [&](const std::string& variable) { return variable.rfind(name, 0) == 0; });
        if (!given) variables.push_back(name);
    }
    const ToolResult result = RunWithVariables({"--help"}, variables);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The expected text is the usage id looked up in the catalogue of the case's language.
    EXPECT_EQ(result.out, InLanguage(GetParam().language, UsageId().c_str()));
}

// These cases fix the order in which the tool reads the variables. LANGUAGE's list wins over LANG,
// and a listed language without a catalogue is passed over. LC_ALL wins over LANG, zh_HK maps to
// Traditional Chinese, and anything else, including French, C or nothing at all, gives English.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguage,
    ::testing::Values(SystemCase{"simplified", {"LANG=zh_CN.UTF-8"}, Language::SimplifiedChinese},
                      SystemCase{"taiwan", {"LANG=zh_TW.UTF-8"}, Language::TraditionalChinese},
                      SystemCase{"hong_kong", {"LANG=zh_HK.UTF-8"}, Language::TraditionalChinese},
                      SystemCase{"english", {"LANG=en_US.UTF-8"}, Language::English},
                      SystemCase{"french_is_english", {"LANG=fr_FR.UTF-8"}, Language::English},
                      SystemCase{"c_locale", {"LANG=C.UTF-8"}, Language::English},
                      SystemCase{"nothing_set", {}, Language::English},
                      SystemCase{"language_list", {"LANG=en_US.UTF-8", "LANGUAGE=de:zh_TW"}, Language::TraditionalChinese},
                      SystemCase{"lc_all_first", {"LANG=en_US.UTF-8", "LC_ALL=zh_CN.UTF-8"}, Language::SimplifiedChinese}),
    [](const auto& param) { return std::string(param.param.name); });

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    Language language;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class LanguageOption : public ToolTest, public ::testing::WithParamInterface<OptionCase> {};

// Whatever the system says, and wherever the option stands.
TEST_P(LanguageOption, OverridesTheSystemsLanguage) {
    // The system is set to Traditional Chinese in both LANG and LANGUAGE, so any other result must
    // come from --lang. The option works before or after --help, either as a separate word or
    // joined with '='.
    const ToolResult result = RunWithVariables(GetParam().arguments, {"LANG=zh_TW.UTF-8", "LANGUAGE=zh_TW"});
    EXPECT_EQ(result.out, InLanguage(GetParam().language, UsageId().c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOption,
    ::testing::Values(OptionCase{"english_first", {"--lang", "en", "--help"}, Language::English},
                      OptionCase{"english_joined", {"--help", "--lang=en"}, Language::English},
                      OptionCase{"simplified", {"--lang", "zh_CN", "--help"}, Language::SimplifiedChinese},
                      OptionCase{"traditional", {"--lang=zh_TW", "--help"}, Language::TraditionalChinese}),
    [](const auto& param) { return std::string(param.param.name); });

class Languages : public ToolTest {};

TEST_F(Languages, AMessageAndTheReportSpeakTheChosenLanguage) {
    // Here --lang stands before the command name.
    const ToolResult missing = Run({"--lang", "en", "info", WorkPath("missing.bin")});
    EXPECT_EQ(missing.exitStatus, 1);
    // Id() gives the message's catalogue key, so the expected English text is looked up rather
    // than written out.
    EXPECT_EQ(missing.err, InLanguage(Language::English, messages::kBinFileCannotOpen.Id()) + "\n");

    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const ToolResult chinese = Run({"info", image});
    // The second run puts --lang after the command name and its input path.
    const ToolResult traditional = Run({"info", "--lang", "zh_TW", image});
    ASSERT_EQ(chinese.exitStatus, 0) << chinese.err;
    ASSERT_EQ(traditional.exitStatus, 0) << traditional.err;
    // The report's first line names the profile: "配置: 1M".
    const std::string profileLine = InLanguage(Language::TraditionalChinese, "配置: %1\n");
    // Only the first line is compared: the translated profile line with 1M filled in for its
    // placeholder.
    EXPECT_EQ(traditional.out.substr(0, traditional.out.find('\n') + 1), FillIn(profileLine, {"1M"}));
    // Without --lang, this run is expected to print the id text itself.
    EXPECT_EQ(chinese.out.substr(0, chinese.out.find('\n') + 1), "配置: 1M\n");
    // The same lines, the checksum table the same in every language.
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(lines(traditional.out), lines(chinese.out));
    EXPECT_NE(chinese.out.find("image   0x"), std::string::npos);
    // The first 40 characters of the image row must be identical, since the checksum table is not
    // translated.
    EXPECT_EQ(traditional.out.substr(traditional.out.find("image   0x")).substr(0, 40),
              chinese.out.substr(chinese.out.find("image   0x")).substr(0, 40));
}

TEST_F(Languages, AWrongLanguageIsAUsageErrorInTheSystemsLanguage) {
    const std::vector<std::string> english = {"LANG=en_US.UTF-8", "LANGUAGE="};
    // LANGUAGE is set empty, so LANG alone makes the system English.
    const std::string usage = InLanguage(Language::English, UsageId().c_str());
    const ToolResult refused = RunWithVariables({"--lang", "fr", "info", "x.bin"}, english);
    EXPECT_EQ(refused.exitStatus, 2);
    // An unknown --lang value is refused with exit status 2. Standard error then holds the
    // bad-language message, the rejected value and a newline, followed by the usage text, all in
    // the system's English.
    EXPECT_EQ(refused.err, InLanguage(Language::English, messages::kBadLanguage.Id()) + "fr\n" + usage);
    // --help is answered whatever else is wrong, as ever.
    const ToolResult help = RunWithVariables({"--lang", "fr", "--help"}, english);
    EXPECT_EQ(help.exitStatus, 0);
    // The usage is still English, because fr could not be chosen.
    EXPECT_EQ(help.out, usage);
}

TEST_F(Languages, FfmpegsOwnWordsFollowTheMessageOnlyWhenAskedFor) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    testing::Bytes png = testing::ReadFile(testing::FixturePath("media/alpha_disc.png"));
    // Only the first half of a PNG fixture is kept, so the menu picture cannot be read and convert
    // must fail.
    png.resize(png.size() / 2);
    const std::string cut = WriteWorkFile("cut.png", png);
    const std::vector<std::string> arguments = {"--lang", "en", "convert", image, "--menu", cut, "-o", WorkPath("o.mpg")};
    const ToolResult plain = Run(arguments);
    std::vector<std::string> verboseArguments = arguments;
    verboseArguments.push_back("--verbose");
    const ToolResult verbose = Run(verboseArguments);
    EXPECT_EQ(plain.exitStatus, 1);
    EXPECT_EQ(verbose.exitStatus, 1);
    // One line, in English only: no library text inside it.
    ASSERT_EQ(std::count(plain.err.begin(), plain.err.end(), '\n'), 1) << plain.err;
    // The verbose error starts with the whole plain message followed by two spaces, so --verbose
    // adds its detail after the same English line.
    EXPECT_EQ(verbose.err.rfind(plain.err + "  ", 0), 0u) << verbose.err;
    // The detail must amount to more than the two spaces and a final newline.
    EXPECT_GT(verbose.err.size(), plain.err.size() + 3) << "the detail is missing";
}

}  // namespace
}  // namespace tavix::clitest
