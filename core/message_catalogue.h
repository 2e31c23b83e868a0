// A compiled gettext catalogue (.mo file): the program's Simplified Chinese
// sentences and their translations into one other language. The file comes
// from the installation or from the program's own resources, but is read as
// untrusted bytes all the same: a damaged catalogue is refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavix {

class MessageCatalogue {
public:
    // Nothing when the bytes are not a whole catalogue of either byte order.
    static std::optional<MessageCatalogue> Parse(std::string_view bytes);

    // The translation of the message id ("context\x04id" with a context), or
    // null when the catalogue has none.
    const char* Find(std::string_view key) const;

    size_t Size() const { return m_translations.size(); }

private:
    std::unordered_map<std::string, std::string> m_translations;
};

}  // namespace tavix
