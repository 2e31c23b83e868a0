#include "core/message_catalogue.h"

#include <cstdint>

namespace tavix {
namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kSwappedMagic = 0xDE120495;

class CatalogueReader {
public:
    explicit CatalogueReader(std::string_view bytes) : m_bytes(bytes) {}

    bool ReadMagic() {
        const std::optional<uint32_t> magic = Word(0, false);
        if (magic == kMagic) return true;
        m_swapped = true;
        return magic == kSwappedMagic;
    }

    std::optional<uint32_t> Word(size_t offset) const { return Word(offset, m_swapped); }

    // Entry `index` of a table of (length, offset) pairs; the string must be
    // inside the file and followed by its terminating zero.
    std::optional<std::string_view> String(uint32_t table, uint32_t index) const {
        const uint64_t entry = uint64_t{table} + uint64_t{index} * 8;
        if (entry + 8 > m_bytes.size()) return std::nullopt;
        const std::optional<uint32_t> length = Word(static_cast<size_t>(entry));
        const std::optional<uint32_t> offset = Word(static_cast<size_t>(entry) + 4);
        if (!length || !offset || uint64_t{*offset} + *length >= m_bytes.size()) return std::nullopt;
        if (m_bytes[*offset + *length] != '\0') return std::nullopt;
        return m_bytes.substr(*offset, *length);
    }

private:
    std::optional<uint32_t> Word(size_t offset, bool swapped) const {
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4) return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(m_bytes[offset + static_cast<size_t>(swapped ? i : 3 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    std::string_view m_bytes;
    bool m_swapped = false;
};

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view bytes) {
    CatalogueReader reader(bytes);
    if (!reader.ReadMagic()) return std::nullopt;
    const std::optional<uint32_t> revision = reader.Word(4);
    const std::optional<uint32_t> count = reader.Word(8);
    const std::optional<uint32_t> ids = reader.Word(12);
    const std::optional<uint32_t> translations = reader.Word(16);
    // Major revision 0 is the only layout there is; a later one may move things.
    if (!revision || *revision >> 16 != 0 || !count || !ids || !translations) return std::nullopt;
    if (*count > bytes.size() / 16) return std::nullopt;

    MessageCatalogue catalogue;
    for (uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> id = reader.String(*ids, i);
        const std::optional<std::string_view> text = reader.String(*translations, i);
        if (!id || !text) return std::nullopt;
        // The header (empty id) is no message. A plural entry's id and text
        // hold their forms after zeros; the program asks for the first.
        if (id->empty()) continue;
        const std::string_view key = id->substr(0, id->find('\0'));
        const std::string_view first = text->substr(0, text->find('\0'));
        if (!first.empty()) catalogue.m_translations.emplace(key, first);
    }
    return catalogue;
}

const char* MessageCatalogue::Find(std::string_view key) const {
    const auto found = m_translations.find(std::string(key));
    return found == m_translations.end() ? nullptr : found->second.c_str();
}

}  // namespace tavix
