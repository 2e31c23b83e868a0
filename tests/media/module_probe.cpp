// Loads the two media modules as the programs do, from lib/tavix beside its
// own folder or from the installed path, and prints what it got, one line
// each, for module_loading_test.sh, which runs copies of it in folders laid
// out as installations are:
//   still decoder: 720x576      the still decoder decoded the still named by argv[1]
//   media module: loaded
//   <name>: missing: DETAIL     refused with the user's message; the loader's reasons
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/media_access.h"
#include "media/media_messages.h"
#include "media/still_access.h"

namespace {

void PrintRefusal(const char* name, const std::string& problem, const std::string& detail) {
    const bool asUsersAreTold = problem == tavix::media::messages::MediaModuleMissing();
    std::printf("%s: %s: %s\n", name, asUsersAreTold ? "missing" : problem.c_str(), detail.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: module_probe STILL\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> still{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    std::string problem, detail;
    if (const tavix::media::StillFunctions* decoder = tavix::media::StillDecoderLibrary(problem, &detail)) {
        const tavix::media::DecodeOutcome decoded = decoder->decodeStill(still.data(), still.size(), {});
        if (decoded.still) {
            std::printf("still decoder: %dx%d\n", decoded.still->image.width, decoded.still->image.height);
        } else {
            std::printf("still decoder: %s\n", decoded.problem.c_str());
        }
    } else {
        PrintRefusal("still decoder", problem, detail);
    }
    if (tavix::media::MediaLibrary(problem, &detail)) {
        std::printf("media module: loaded\n");
    } else {
        PrintRefusal("media module", problem, detail);
    }
    return 0;
}
