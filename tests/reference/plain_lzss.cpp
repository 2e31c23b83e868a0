/*
 * Reference LZSS over a 4096-byte ring window. The decoder reads a flag byte before each group of
 * eight items; a set bit means one literal byte, and a clear bit means a two-byte match giving a
 * length and a backward distance. For every window position, the encoder keeps the 16-byte string
 * that starts there in binary search trees rooted by first byte. It inserts each new position,
 * deletes the oldest as the window slides, and takes the longest match found while inserting. Both
 * sides start with a zeroed window and the write position at 4080, so early matches may point into
 * those zeros.
 */
#include "tests/reference/plain_lzss.h"

#include <cstring>
#include <memory>

namespace tavix::reference {
namespace {

constexpr int N = 4096;
constexpr int F = 16;
constexpr int THRESHOLD = 2;
// NIL equals N, one past the window, which is why lson and dad hold N + 1 entries: writes to
// dad[NIL] land in a spare slot.
constexpr int NIL = N;

struct Tree {
    // The first F - 1 bytes are mirrored after position N, so comparisons reading text[p + i] up
    // to 15 bytes ahead never wrap.
    uint8_t text[N + F - 1];
    int lson[N + 1];
    // Entries N + 1 to N + 256 are the tree roots, one per first byte.
    int rson[N + 257];
    int dad[N + 1];
    int matchPosition = 0;
    int matchLength = 0;

    void InsertNode(int r) {
        int cmp = 1;
        const uint8_t* key = &text[r];
        // cmp starts at 1, so the walk goes right from the root.
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != NIL) {
                    p = rson[p];
                } else {
                    rson[p] = r;
                    dad[r] = p;
                    return;
                }
            } else {
                if (lson[p] != NIL) {
                    p = lson[p];
                } else {
                    lson[p] = r;
                    dad[r] = p;
                    return;
                }
            }
            int i;
            for (i = 1; i < F; i++) {
                if ((cmp = key[i] - text[p + i]) != 0) break;
            }
            if (i > matchLength) {
                matchPosition = p;
                if ((matchLength = i) >= F) break;
            }
        }
        // On a full 16-byte match, the new node r takes over p's parent and children and p leaves
        // the tree, so the nearer copy is the one kept.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = r;
        dad[rson[p]] = r;
        if (rson[dad[p]] == p) {
            rson[dad[p]] = r;
        } else {
            lson[dad[p]] = r;
        }
        dad[p] = NIL;
    }

    void DeleteNode(int p) {
        int q;
        if (dad[p] == NIL) return;
        if (rson[p] == NIL) {
            q = lson[p];
        } else if (lson[p] == NIL) {
            q = rson[p];
        } else {
            q = lson[p];
            if (rson[q] != NIL) {
                do {
                    q = rson[q];
                } while (rson[q] != NIL);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p) {
            rson[dad[p]] = q;
        } else {
            lson[dad[p]] = q;
        }
        dad[p] = NIL;
    }
};

}  // namespace

size_t PlainLzssDecode(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity) {
    uint8_t window[N] = {};
    int r = N - F;
    size_t i = 0;
    size_t o = 0;
    unsigned flags = 0;
    for (;;) {
        flags >>= 1;
        // Each flag byte is stored with 0xFF00 above it; after eight shifts bit 8 is clear, which
        // signals that the next flag byte is due.
        if ((flags & 0x100) == 0) {
            // Input that ends mid-item stops decoding, and the count written so far is returned.
            if (i >= inLength) break;
            flags = in[i++] | 0xFF00u;
        }
        if (flags & 1) {
            if (i >= inLength) break;
            const uint8_t c = in[i++];
            // Bytes past outCapacity still go into the window, so later matches copy the right
            // bytes.
            if (o < outCapacity) out[o++] = c;
            window[r] = c;
            r = (r + 1) & (N - 1);
        } else {
            if (i >= inLength) break;
            const int b0 = in[i++];
            if (i >= inLength) break;
            const int b1 = in[i++];
            // The high four bits plus 3 give the length and the low twelve give the distance back
            // from r: word 0x2123 copies 5 bytes from 0x123 back.
            const int word = b0 << 8 | b1;
            const int length = (word >> 12) + 3;
            const int distance = word & 0xFFF;
            for (int k = 0; k < length; k++) {
                const uint8_t c = window[(r - distance) & (N - 1)];
                if (o < outCapacity) out[o++] = c;
                window[r] = c;
                r = (r + 1) & (N - 1);
            }
        }
    }
    return o;
}

size_t PlainLzssEncode(const uint8_t* in, size_t n, uint8_t* out) {
    auto tree = std::make_unique<Tree>();
    std::memset(tree->text, 0, sizeof tree->text);
    for (int i = N + 1; i <= N + 256; i++) tree->rson[i] = NIL;
    for (int i = 0; i < N; i++) tree->dad[i] = NIL;
    uint8_t* text = tree->text;

    // One flag byte plus at most eight two-byte matches.
    uint8_t code[17] = {0};
    int codePointer = 1;
    uint8_t mask = 1;
    size_t codedSize = 0;
    int s = 0;
    int r = N - F;
    size_t next = 0;
    int len;
    for (len = 0; len < F && next < n; len++) text[r + len] = in[next++];
    if (len == 0) return 0;
    // Inserts the 16 strings before r, all zeros at first, so the lookahead can match the zeroed
    // window the decoder also starts with.
    for (int i = 1; i <= F; i++) tree->InsertNode(r - i);
    tree->InsertNode(r);
    do {
        // Near the end of the input, a match may run past the bytes left in the lookahead, so it
        // is cut to len.
        if (tree->matchLength > len) tree->matchLength = len;
        // Matches of 1 or 2 bytes cost as much as literals, so they are sent as a single literal.
        if (tree->matchLength <= THRESHOLD) {
            tree->matchLength = 1;
            code[0] |= mask;
            code[codePointer++] = text[r];
        } else {
            const int distance = (r - tree->matchPosition) & (N - 1);
            // Length 5 at distance 0x123 is written as 0x21 and then 0x23.
            code[codePointer++] = static_cast<uint8_t>(((tree->matchLength - 3) << 4) | (distance >> 8));
            code[codePointer++] = static_cast<uint8_t>(distance & 0xFF);
        }
        mask = static_cast<uint8_t>(mask << 1);
        if (mask == 0) {
            for (int i = 0; i < codePointer; i++) out[codedSize++] = code[i];
            code[0] = 0;
            codePointer = 1;
            mask = 1;
        }
        const int last = tree->matchLength;
        int i;
        for (i = 0; i < last && next < n; i++) {
            const uint8_t c = in[next++];
            // The oldest string leaves the tree before its byte is overwritten, because that
            // position now starts a new string.
            tree->DeleteNode(s);
            text[s] = c;
            if (s < F - 1) text[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            tree->InsertNode(r);
        }
        // Once the input is exhausted, the window still advances and the lookahead shrinks until
        // len reaches 0.
        while (i++ < last) {
            tree->DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) tree->InsertNode(r);
        }
    } while (len > 0);
    if (codePointer > 1) {
        for (int i = 0; i < codePointer; i++) out[codedSize++] = code[i];
    }
    return codedSize;
}

}  // namespace tavix::reference
