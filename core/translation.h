// The program's texts are written in Simplified Chinese, and those sentences
// are the ids by which gettext catalogues give them in the other languages.
// A text is a Message where it is written, so that xgettext finds it, and
// becomes the user's language where it is read.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavix {

class MessageCatalogue;

// The catalogue of the user's language, or null for Simplified Chinese. Set
// once at start, before any thread reads a message; it must outlive them.
void UseCatalogue(const MessageCatalogue* catalogue);
const MessageCatalogue* CurrentCatalogue();

// Marks a text kept as plain bytes (a dialog template's label) for the
// catalogues; whoever shows it looks it up as a Message.
#define TRANSLATABLE(text) text

class Message {
public:
    constexpr explicit Message(const char* id) : m_id(id) {}
    // A context tells apart one sentence used in two roles that another
    // language words differently ("开机画面" as a column's title and inside
    // a sentence).
    constexpr Message(const char* context, const char* id) : m_context(context), m_id(id) {}

    constexpr const char* Id() const { return m_id; }
    constexpr const char* Context() const { return m_context; }

    // The text in the user's language; the id itself when the catalogue has
    // no translation.
    const char* Text() const;
    operator const char*() const { return Text(); }
    operator std::string() const { return Text(); }

private:
    const char* m_context = nullptr;
    const char* m_id;
};

inline std::string operator+(std::string left, const Message& right) { return left += right.Text(); }
inline bool operator==(const std::string& text, const Message& message) { return text == message.Text(); }
inline bool operator!=(const std::string& text, const Message& message) { return text != message.Text(); }
inline std::string operator+(const Message& left, const std::string& right) { return left.Text() + right; }

// The text with "%1", "%2", ... replaced by the arguments, so that a sentence
// stays one message and each language puts them where its grammar wants.
// "%%" stands for a percent sign.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> arguments);
inline std::string FillIn(const Message& message, std::initializer_list<std::string_view> arguments) {
    return FillIn(std::string_view(message.Text()), arguments);
}

}  // namespace tavix
