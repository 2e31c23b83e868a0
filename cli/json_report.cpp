/*
 * Writes the info report as one JSON object by appending to a string through JsonText, whose
 * first_ flag decides where commas go. FormatInfoJson fixes the key order and hands each picture
 * and checksum to a helper, which opens and closes its own object inside the surrounding array.
 * Absent picture values become null instead of being left out, so every picture object has the
 * same keys.
 */
#include "cli/json_report.h"

#include <optional>

namespace tavix::cli {
namespace {

// Builds the object text; every key and string value is one of the tool's
// own ASCII names, so nothing needs escaping. A null key is an array element
// or the outermost object.
class JsonText {
public:
    // first_ is reset after the bracket so that the first member inside gets no comma.
    void Open(const char* key, char bracket) {
        Start(key);
        text_ += bracket;
        first_ = true;
    }
    void Close(char bracket) {
        // Clearing first_ gives the next sibling after this container a comma. For example,
        // Open(nullptr,'{'), Number("a",1), Open("b",'{'), Close('}'), Number("c",2) builds
        // {"a":1,"b":{},"c":2}.
        text_ += bracket;
        first_ = false;
    }
    void String(const char* key, const char* value) {
        Start(key);
        text_ += '"';
        text_ += value;
        text_ += '"';
    }
    void Number(const char* key, std::optional<uint64_t> value) {
        Start(key);
        // An empty optional prints null, so callers pass nullopt for any number that is not known.
        text_ += value ? std::to_string(*value) : "null";
    }
    void Null(const char* key) {
        Start(key);
        text_ += "null";
    }
    void Boolean(const char* key, bool value) {
        Start(key);
        text_ += value ? "true" : "false";
    }
    const std::string& Text() const { return text_; }

private:
    // A comma before every member or element but the first.
    void Start(const char* key) {
        if (!first_) text_ += ',';
        first_ = false;
        // A null key writes only the separator, as an array element or the outermost object needs.
        if (key == nullptr) return;
        text_ += '"';
        text_ += key;
        text_ += "\":";
    }

    std::string text_;
    bool first_ = true;
};

void AddPicture(JsonText& json, const PictureReport& picture) {
    const std::optional<PictureDimensions>& dimensions = picture.dimensions;
    json.Open(nullptr, '{');
    json.String("kind", PictureName(picture.kind));
    json.Number("start", picture.range.start);
    json.Number("end", picture.range.end);
    json.Number("size", picture.size);
    // Width and height are null together when no sequence header could be read from the picture.
    json.Number("width", dimensions ? std::optional(dimensions->width) : std::nullopt);
    json.Number("height", dimensions ? std::optional(dimensions->height) : std::nullopt);
    const std::optional<media::SequenceParameters>& parameters = picture.parameters;
    // known ignores its argument when there are no parameters. The ternaries below pass 0 so that
    // no field is read through an empty optional, and the result is then null.
    const auto known = [&](int value) { return parameters ? std::optional(static_cast<uint32_t>(value)) : std::nullopt; };
    json.Number("mpeg", known(parameters ? parameters->mpegVersion : 0));
    json.Number("aspect_code", known(parameters ? parameters->aspectRatioCode : 0));
    json.Number("frame_rate_code", known(parameters ? parameters->frameRateCode : 0));
    // Without parameters, chroma and progressive are still written as null, so the picture's keys
    // stay the same.
    if (parameters) {
        json.String("chroma", media::ChromaFormatName(parameters->chromaFormat));
        json.Boolean("progressive", parameters->progressiveSequence);
    } else {
        json.Null("chroma");
        json.Null("progressive");
    }
    json.Close('}');
}

void AddChecksum(JsonText& json, const ChecksumStatus& status) {
    const auto known = [](bool isKnown, uint32_t value) { return isKnown ? std::optional(value) : std::nullopt; };
    json.Open(nullptr, '{');
    json.String("name", ChecksumName(status.kind));
    // Offset and stored value depend on storedKnown, while the computed value depends on present.
    // A checksum can therefore show a stored value next to a null computed one.
    json.Number("offset", known(status.storedKnown, status.offset));
    // Only the image CRC covers a length the image itself states (L).
    if (status.kind == ChecksumKind::InfoImage) json.Number("length", known(status.storedKnown, status.covered));
    json.Number("stored", known(status.storedKnown, status.stored));
    json.Number("computed", known(status.present, status.computed));
    json.Boolean("ok", status.Matches());
    json.Close('}');
}

}  // namespace

std::string FormatInfoJson(const ImageReport& report) {
    JsonText json;
    json.Open(nullptr, '{');
    json.String("profile", ProfileName(report.profile));
    json.Number("image_size", report.profile.imageSize);
    json.Number("file_size", report.fileSize);  // null when the system does not tell
    // True only when DescribeOpenImage left the mismatch text empty.
    json.Boolean("size_matches", report.sizeMismatch.empty());
    json.Number("coded_limit", report.profile.codedBlockLimit);
    json.Open("block", '{');
    json.Number("offset", report.blockOffset);
    json.Number("decoded_size", report.decodedSize);
    json.Number("coded_size", report.codedSize);
    json.Close('}');
    json.Open("pictures", '[');
    for (const PictureReport& picture : report.pictures) AddPicture(json, picture);
    json.Close(']');
    json.Number("tail_size", report.tailSize);
    json.Open("checksums", '[');
    for (const ChecksumStatus& status : report.checksums) AddChecksum(json, status);
    json.Close(']');
    json.Close('}');
    // The newline ends the single line the whole object is printed on.
    return json.Text() + "\n";
}

}  // namespace tavix::cli
