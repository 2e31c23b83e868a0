#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/lzss.h"

namespace tavix {
namespace {

constexpr int N = kLzssWindowSize;
constexpr int F = kLzssLookAhead;
constexpr uint16_t NIL = N;        // "no node"
constexpr int kFirstRoot = N + 1;  // one tree root per value of a string's first byte

// Compilers turn this into one load and a byte swap.
uint64_t LoadBigEndian64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
    return value;
}

// Compares bytes 1..15 of the strings at a and b, eight at a time. Returns the
// count of leading bytes that agree (1..16, byte 0 always agrees) and whether
// a sorts at or after b, exactly as a byte-by-byte comparison would.
struct Comparison {
    int matched;
    bool notBelow;
};

Comparison CompareStrings(const uint8_t* a, const uint8_t* b) {
    uint64_t x = LoadBigEndian64(a + 1);
    uint64_t y = LoadBigEndian64(b + 1);
    if (x != y) return {1 + std::countl_zero(x ^ y) / 8, x > y};
    // Bytes 1..8 agree; bytes 8..15 finish the sixteen.
    x = LoadBigEndian64(a + 8);
    y = LoadBigEndian64(b + 8);
    if (x != y) return {8 + std::countl_zero(x ^ y) / 8, x > y};
    return {F, true};
}

// The binary search trees of window positions. Each position stands for the
// sixteen bytes that start there; each tree holds the positions whose string
// starts with one byte value, ordered by bytes 1..15.
struct MatchTree {
    uint8_t text[N + F - 1];           // the ring; 4096..4110 mirror 0..14
    uint16_t child[N + 1 + 256][2];    // [0] left, [1] right; the roots use only [1]
    uint16_t dad[N + 1];               // dad[NIL] may be written, never read as a node
    int matchPosition;
    int matchLength;

    void Reset() {
        std::memset(text, 0, sizeof text);
        for (int root = kFirstRoot; root < kFirstRoot + 256; ++root) child[root][1] = NIL;
        for (int node = 0; node < N; ++node) dad[node] = NIL;
    }

    // Inserts position r and leaves in matchPosition/matchLength the longest
    // match met on the way down. An equally long later match does not replace
    // an earlier one; a full-length match replaces the old node with r.
    void InsertNode(int r) {
        const uint8_t* key = &text[r];
        int p = kFirstRoot + key[0];
        bool right = true;
        child[r][0] = child[r][1] = NIL;
        matchLength = 0;
        for (;;) {
            const uint16_t next = child[p][right];
            if (next == NIL) {
                child[p][right] = static_cast<uint16_t>(r);
                dad[r] = static_cast<uint16_t>(p);
                return;
            }
            p = next;
            const Comparison comparison = CompareStrings(key, &text[p]);
            right = comparison.notBelow;
            if (comparison.matched > matchLength) {
                matchPosition = p;
                matchLength = comparison.matched;
                if (matchLength >= F) break;
            }
        }
        dad[r] = dad[p];
        child[r][0] = child[p][0];
        child[r][1] = child[p][1];
        dad[child[p][0]] = static_cast<uint16_t>(r);
        dad[child[p][1]] = static_cast<uint16_t>(r);
        ReplaceChild(p, r);
        dad[p] = NIL;
    }

    void DeleteNode(int p) {
        if (dad[p] == NIL) return;
        int q;
        if (child[p][1] == NIL) {
            q = child[p][0];
        } else if (child[p][0] == NIL) {
            q = child[p][1];
        } else {
            q = child[p][0];
            if (child[q][1] != NIL) {
                // Take the largest node of the left subtree.
                do q = child[q][1]; while (child[q][1] != NIL);
                child[dad[q]][1] = child[q][0];
                dad[child[q][0]] = dad[q];
                child[q][0] = child[p][0];
                dad[child[p][0]] = static_cast<uint16_t>(q);
            }
            child[q][1] = child[p][1];
            dad[child[p][1]] = static_cast<uint16_t>(q);
        }
        dad[q] = dad[p];
        ReplaceChild(p, q);
        dad[p] = NIL;
    }

    // In p's parent, the link that pointed to p now points to q. A root's
    // only child is its right one.
    void ReplaceChild(int p, int q) {
        const int parent = dad[p];
        child[parent][child[parent][1] == p ? 1 : 0] = static_cast<uint16_t>(q);
    }
};

// Collects tokens into groups of one flag byte and up to eight tokens.
class GroupWriter {
public:
    explicit GroupWriter(uint8_t* out) : out_(out) {}

    void Literal(uint8_t byte) {
        group_[0] |= mask_;
        group_[used_++] = byte;
        Advance();
    }

    void Match(int length, int distance) {
        group_[used_++] = static_cast<uint8_t>((length - 3) << 4 | distance >> 8);
        group_[used_++] = static_cast<uint8_t>(distance & 0xFF);
        Advance();
    }

    size_t Finish() {
        if (used_ > 1) Flush();
        return size_;
    }

private:
    void Advance() {
        mask_ = static_cast<uint8_t>(mask_ << 1);
        if (mask_ == 0) Flush();
    }

    void Flush() {
        std::memcpy(out_ + size_, group_, used_);
        size_ += used_;
        group_[0] = 0;
        used_ = 1;
        mask_ = 1;
    }

    uint8_t* out_;
    size_t size_ = 0;
    uint8_t group_[17] = {};
    int used_ = 1;
    uint8_t mask_ = 1;
};

}  // namespace

size_t LzssEncode(const uint8_t* in, size_t n, uint8_t* out) {
    auto tree = std::make_unique<MatchTree>();
    tree->Reset();
    uint8_t* text = tree->text;
    GroupWriter writer(out);

    int s = 0;
    int r = kLzssStartPosition;
    size_t next = 0;
    int len = 0;
    while (len < F && next < n) text[r + len++] = in[next++];
    if (len == 0) return 0;
    // The zeros before the first byte are part of the window, so they can be matched.
    for (int i = 1; i <= F; ++i) tree->InsertNode(r - i);
    tree->InsertNode(r);

    while (len > 0) {
        if (tree->matchLength > len) tree->matchLength = len;
        if (tree->matchLength <= kLzssMatchThreshold) {
            tree->matchLength = 1;
            writer.Literal(text[r]);
        } else {
            writer.Match(tree->matchLength, (r - tree->matchPosition) & (N - 1));
        }
        const int last = tree->matchLength;
        int i = 0;
        for (; i < last && next < n; ++i) {
            const uint8_t c = in[next++];
            tree->DeleteNode(s);
            text[s] = c;
            if (s < F - 1) text[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            tree->InsertNode(r);
        }
        // The input has run out: the look-ahead drains.
        for (; i < last; ++i) {
            tree->DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len != 0) tree->InsertNode(r);
        }
    }
    return writer.Finish();
}

}  // namespace tavix
