#include "cli/json_report.h"

#include <optional>

#include "cli/report_names.h"

namespace tavix::cli {
namespace {

// Builds the object text; every key and string value is one of the tool's
// own ASCII names, so nothing needs escaping.
class JsonText {
public:
    void Open(char bracket) {
        Separate();
        text_ += bracket;
        first_ = true;
    }
    void Close(char bracket) {
        text_ += bracket;
        first_ = false;
    }
    void Key(const char* name) {
        Separate();
        text_ += '"';
        text_ += name;
        text_ += "\":";
        afterKey_ = true;
    }
    void String(const char* value) {
        Separate();
        text_ += '"';
        text_ += value;
        text_ += '"';
    }
    void Number(std::optional<uint32_t> value) {
        Separate();
        text_ += value ? std::to_string(*value) : "null";
    }
    void Boolean(bool value) {
        Separate();
        text_ += value ? "true" : "false";
    }
    const std::string& Text() const { return text_; }

private:
    // A comma before every member or element but the first; none after a key.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_) text_ += ',';
        first_ = false;
    }

    std::string text_;
    bool first_ = true;
    bool afterKey_ = false;
};

void AddPicture(JsonText& json, const PictureReport& picture) {
    json.Open('{');
    json.Key("kind");
    json.String(PictureName(picture.kind));
    json.Key("start");
    json.Number(picture.range.start);
    json.Key("end");
    json.Number(picture.range.end);
    json.Key("size");
    json.Number(picture.size);
    json.Key("width");
    json.Number(picture.dimensions ? std::optional(picture.dimensions->width) : std::nullopt);
    json.Key("height");
    json.Number(picture.dimensions ? std::optional(picture.dimensions->height) : std::nullopt);
    json.Close('}');
}

void AddChecksum(JsonText& json, const ChecksumStatus& status) {
    const auto known = [&](uint32_t value) { return status.present ? std::optional(value) : std::nullopt; };
    json.Open('{');
    json.Key("name");
    json.String(ChecksumName(status.kind));
    json.Key("offset");
    json.Number(known(status.offset));
    // Only the image CRC covers a length the image itself states (L).
    if (status.kind == ChecksumKind::InfoImage) {
        json.Key("length");
        json.Number(known(status.covered));
    }
    json.Key("stored");
    json.Number(known(status.stored));
    json.Key("computed");
    json.Number(known(status.computed));
    json.Key("ok");
    json.Boolean(status.Matches());
    json.Close('}');
}

}  // namespace

std::string FormatInfoJson(const ImageReport& report) {
    JsonText json;
    json.Open('{');
    json.Key("profile");
    json.String(ProfileName(report.profile));
    json.Key("image_size");
    json.Number(report.profile.imageSize);
    json.Key("coded_limit");
    json.Number(report.profile.codedBlockLimit);
    json.Key("block");
    json.Open('{');
    json.Key("offset");
    json.Number(report.blockOffset);
    json.Key("decoded_size");
    json.Number(report.decodedSize);
    json.Key("coded_size");
    json.Number(report.codedSize);
    json.Close('}');
    json.Key("pictures");
    json.Open('[');
    for (const PictureReport& picture : report.pictures) AddPicture(json, picture);
    json.Close(']');
    json.Key("tail_size");
    json.Number(report.tailSize);
    json.Key("checksums");
    json.Open('[');
    for (const ChecksumStatus& status : report.checksums) AddChecksum(json, status);
    json.Close(']');
    json.Close('}');
    return json.Text() + "\n";
}

}  // namespace tavix::cli
