/*
 * Keeps the user's catalogue in one process-wide atomic pointer, which UseCatalogue sets and Text
 * reads, and fills numbered markers into sentences.
 */
#include "core/translation.h"

#include <atomic>

#include "core/message_catalogue.h"

namespace tavix {
namespace {

std::atomic<const MessageCatalogue*> g_catalogue{nullptr};

}  // namespace

void UseCatalogue(const MessageCatalogue* catalogue) { g_catalogue.store(catalogue, std::memory_order_release); }

const MessageCatalogue* CurrentCatalogue() { return g_catalogue.load(std::memory_order_acquire); }

const char* Message::Text() const {
    const MessageCatalogue* catalogue = g_catalogue.load(std::memory_order_acquire);
    if (!catalogue) return m_id;
    // A context joins the lookup key as context, byte 0x04, then id, which is the gettext msgctxt
    // convention; without a context, the id alone is the key.
    const char* text = m_context ? catalogue->Find(std::string(m_context) + '\x04' + m_id) : catalogue->Find(m_id);
    return text ? text : m_id;
}

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a percent sign followed by a digit from 1 to the argument count is replaced. With
        // two arguments, "%3", "%0" and a final lone "%" stay as written, and "%2 of %1" gives "b
        // of a" for {"a", "b"}.
        const bool marker = text[i] == '%' && i + 1 < text.size();
        if (marker && text[i + 1] == '%') {
            filled += '%';
            ++i;
        } else if (marker && text[i + 1] >= '1' && text[i + 1] <= '9' &&
                   static_cast<size_t>(text[i + 1] - '1') < arguments.size()) {
            filled += arguments.begin()[text[i + 1] - '1'];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace tavix
