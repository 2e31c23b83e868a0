// How the programs load media/'s modules (the whole media module of
// media_functions.h, the still decoder of still_functions.h): where each is
// looked for, and what is checked before its table is used. One way for
// both, so that neither can be loaded from a place or of a build the other
// would refuse. Only where the build has modules (Linux).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/translation.h"
#include "media/media_messages.h"

namespace tavix::media {

struct ModuleFile {
    const char* fileName;       // "tavix-media.so"
    const char* installedPath;  // where the package installs it
    const char* entryName;      // its one exported symbol, a function returning its table
    const char* buildIdentity;  // what the table's buildIdentity must say
};

// The paths to try, in order (see module_loader.cpp).
std::vector<std::string> ModuleCandidates(const char* fileName, const char* installedPath);

// The module at `path` loaded with all its symbols bound, or nothing with
// the loader's reason added to `reasons`.
void* OpenModule(const std::string& path, std::string& reasons);
void* ModuleSymbol(void* module, const char* name);
void CloseModule(void* module);

template <class Table>
struct ModuleLoad {
    const Table* table = nullptr;
    std::string problem;  // in the user's language, when !table
    std::string detail;   // the loader's reasons, when !table

    const Table* Give(std::string& problemOut, std::string* detailOut) const {
        if (!table) {
            problemOut = problem;
            if (detailOut) *detailOut = detail;
        }
        return table;
    }
};

// The first candidate whose entry gives a table of this build, told the
// program's language; a module of another build is unloaded, since the
// types it passes may not be ours.
template <class Table>
ModuleLoad<Table> LoadModule(const ModuleFile& file) {
    ModuleLoad<Table> load;
    std::string reasons;
    for (const std::string& candidate : ModuleCandidates(file.fileName, file.installedPath)) {
        void* module = OpenModule(candidate, reasons);
        if (!module) continue;
        const auto entry = reinterpret_cast<const Table* (*)()>(ModuleSymbol(module, file.entryName));
        const Table* table = entry ? entry() : nullptr;
        if (table && std::strcmp(table->buildIdentity, file.buildIdentity) == 0) {
            // The module has a copy of the core of its own.
            table->useCatalogue(CurrentCatalogue());
            load.table = table;
            return load;
        }
        reasons += candidate + ": " + (table ? table->buildIdentity : std::string("no ") + file.entryName) + "; ";
        CloseModule(module);
    }
    load.problem = messages::MediaModuleMissing();
    load.detail = reasons.substr(0, reasons.size() - 2);
    return load;
}

}  // namespace tavix::media
