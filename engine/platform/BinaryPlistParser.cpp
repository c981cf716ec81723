/*
 * Turns the bytes of a binary property list into a Value tree. The trailer at the end gives the
 * widths, counts and the offset table's place; after that a stack of pending objects drives the
 * walk. Each object is looked up in the offset table and decoded by its marker, then either stored
 * or, for a container, replaced on the stack by its children. The walk reads through a
 * range-limited reader whose failure sticks, so several reads can share one check. A byte budget
 * and a depth limit bound the work, and the result is handed over only after the whole walk
 * succeeds.
 */
#include "platform/BinaryPlistParser.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/PlistLimits.h"

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kTrailerBytes = 32;

// Reads inside [begin, end) of the list and nowhere else: a read that does
// not fit fails and leaves the reader failed.
class BoundedBytes {
public:
    // Needs begin <= end; need() then keeps at_ <= end_, which the unsigned subtractions rely on.
    // A reader over (0, 0) holds nothing and serves as a placeholder until locate() assigns a real
    // one.
    BoundedBytes(const unsigned char* data, std::size_t begin, std::size_t end) : data_(data), at_(begin), end_(end) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return ok_ ? end_ - at_ : 0; }

    uint8_t byte() {
        if (!need(1)) return 0;
        return data_[at_++];
    }
    // Joins up to 8 bytes, highest first: 01 02 becomes (0x01 << 8) | 0x02 = 258. More than 8
    // would shift bits out of the result, so such a width fails the reader.
    uint64_t bigEndian(std::size_t width) {
        if (width > 8 || !need(width)) return fail();
        uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v = (v << 8) | data_[at_ + i];
        at_ += width;
        return v;
    }
    std::string bytes(std::size_t n) {
        if (!need(n)) return std::string();
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }
    bool skip(std::size_t n) {
        if (!need(n)) return false;
        at_ += n;
        return true;
    }

private:
    bool need(std::size_t n) {
        // Compares with what is left instead of adding n to at_, since a huge n could make that
        // sum wrap around and pass.
        if (!ok_ || end_ - at_ < n) ok_ = false;
        return ok_;
    }
    uint64_t fail() {
        ok_ = false;
        return 0;
    }

    const unsigned char* data_;
    std::size_t at_;
    std::size_t end_;
    bool ok_ = true;
};

// Spreads a code point over one to four bytes, six bits in each trailing one. U+20AC takes the
// three-byte branch: 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Big-endian UTF-16 to UTF-8; false on a lone surrogate.
bool utf16ToUtf8(const std::string& units, std::string& out) {
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        uint32_t u = (static_cast<uint8_t>(units[i]) << 8) | static_cast<uint8_t>(units[i + 1]);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= units.size()) return false;
            const uint32_t low = (static_cast<uint8_t>(units[i + 2]) << 8) | static_cast<uint8_t>(units[i + 3]);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half, which would otherwise be met next and refused as a lone
            // surrogate.
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
        appendUtf8(out, u);
    }
    return true;
}

class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool read(Value& out) {
        if (!readTrailer()) return false;
        // The allowance grows with the input, so a small list whose objects are referenced many
        // times cannot expand without limit.
        keptBudget_ = PlistLimits::kKeptFloor + PlistLimits::kKeptPerInputByte * size_;
        Value root;
        std::vector<Pending> pending{{&root, top_, 0}};
        if (!spend(sizeof(Value))) return false;
        while (!pending.empty()) {
            // Taken as a copy, because expand() pushes onto the same vector and may move its
            // storage.
            const Pending next = pending.back();
            pending.pop_back();
            if (!expand(next, pending)) return false;
        }
        out = std::move(root);
        return true;
    }

private:
    struct Pending {
        Value* target;  // null: too deep to keep, only checked
        uint64_t object;
        int depth;
    };

    bool readTrailer() {
        if (size_ < kHeaderBytes + kTrailerBytes) return false;
        BoundedBytes t(data_, size_ - kTrailerBytes, size_);
        t.skip(6);
        offsetWidth_ = t.byte();
        refWidth_ = t.byte();
        objectCount_ = t.bigEndian(8);
        top_ = t.bigEndian(8);
        tableStart_ = t.bigEndian(8);
        if (!t.ok()) return false;
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return false;
        const std::size_t tableEnd = size_ - kTrailerBytes;
        if (objectCount_ == 0 || top_ >= objectCount_ || tableStart_ < kHeaderBytes || tableStart_ > tableEnd) {
            return false;
        }
        // Dividing avoids the overflow that objectCount_ * offsetWidth_ could have. With 10 bytes
        // between table start and trailer and a width of 2, at most 5 objects pass; locate()
        // relies on this for its own multiplication.
        return objectCount_ <= (tableEnd - tableStart_) / offsetWidth_;
    }

    // The object's bytes: from its offset to the offset table.
    bool locate(uint64_t object, BoundedBytes& at) {
        if (object >= objectCount_) return false;
        BoundedBytes table(data_, static_cast<std::size_t>(tableStart_ + object * offsetWidth_), size_ - kTrailerBytes);
        const uint64_t offset = table.bigEndian(offsetWidth_);
        // Objects must start between the header and the offset table, so an offset cannot lead
        // into the table or the trailer.
        if (!table.ok() || offset < kHeaderBytes || offset >= tableStart_) return false;
        at = BoundedBytes(data_, static_cast<std::size_t>(offset), static_cast<std::size_t>(tableStart_));
        return true;
    }

    // A marker's count: in its low nibble, or after it as an integer object.
    static bool count(BoundedBytes& in, uint8_t marker, uint64_t& n) {
        // Marker 0x53 gives 3 at once. Marker 0x5F says the count follows: bytes 10 14 are a
        // one-byte integer (1 << 0) holding 20.
        n = marker & 0x0F;
        if (n != 0x0F) return true;
        const uint8_t intMarker = in.byte();
        if (!in.ok() || (intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) return false;
        n = in.bigEndian(std::size_t(1) << (intMarker & 0x0F));
        return in.ok();
    }

    // Bytes the value being built keeps. Counted for entries too deep to
    // keep as well: the walk over them costs the same time.
    bool spend(uint64_t bytes) {
        if (bytes > keptBudget_) return false;
        keptBudget_ -= static_cast<std::size_t>(bytes);
        return true;
    }
    bool spendText(uint64_t bytes) { return spend(bytes); }

    // A text object; keys must be one, without NUL.
    bool readText(BoundedBytes& in, uint8_t marker, std::string& out) {
        const unsigned kind = marker >> 4;
        uint64_t n = 0;
        if (!count(in, marker, n)) return false;
        if (kind == 0x5) {
            if (n > in.left() || !spendText(n)) return false;
            out = in.bytes(static_cast<std::size_t>(n));
            return in.ok();
        }
        if (kind == 0x6) {
            // n counts two-byte units; halving what is left keeps n * 2 from overflowing.
            if (n > in.left() / 2 || !spendText(n * 2)) return false;
            return utf16ToUtf8(in.bytes(static_cast<std::size_t>(n * 2)), out) && in.ok();
        }
        return false;
    }

    bool readKey(uint64_t object, std::string& key) {
        BoundedBytes in(data_, 0, 0);
        if (!locate(object, in)) return false;
        const uint8_t marker = in.byte();
        if (!in.ok() || !readText(in, marker, key)) return false;
        return key.find('\0') == std::string::npos;
    }

    bool readRefs(BoundedBytes& in, uint64_t n, std::vector<uint64_t>& refs) {
        // Checked before the resize, so a count larger than the bytes present never leads to an
        // allocation.
        if (n > in.left() / refWidth_) return false;
        refs.resize(static_cast<std::size_t>(n));
        for (uint64_t& r : refs) {
            r = in.bigEndian(refWidth_);
            if (r >= objectCount_) return false;
        }
        return in.ok();
    }

    // Decodes one object. Scalars fall out of the switch and are stored at the end; containers
    // store a shell, push one entry per child and return early. The target is the place in the
    // tree that the parent prepared, or null when the value is only checked.
    bool expand(const Pending& next, std::vector<Pending>& pending) {
        // An object that contains itself gets one level deeper on each round, so this limit also
        // ends cycles.
        if (next.depth > PlistLimits::kMaxDocumentDepth) return false;
        BoundedBytes in(data_, 0, 0);
        if (!locate(next.object, in)) return false;
        const uint8_t marker = in.byte();
        if (!in.ok()) return false;
        const unsigned kind = marker >> 4;
        const unsigned low = marker & 0x0F;
        Value v;
        switch (kind) {
            case 0x0:
                if (low == 0x8 || low == 0x9) {
                    v = Value(low == 0x9);
                } else if (low != 0x0 && low != 0xF) {
                    return false;
                }
                break;
            case 0x1: {
                // 1, 2 and 4 bytes are unsigned, 8 signed; 16 keeps its low 8.
                if (low > 4) return false;
                const std::size_t width = std::size_t(1) << low;
                if (width == 16 && !in.skip(8)) return false;
                const uint64_t u = in.bigEndian(width == 16 ? 8 : width);
                if (!in.ok()) return false;
                v = Value(static_cast<int64_t>(u));
                break;
            }
            case 0x2: {
                if (low != 2 && low != 3) return false;
                const uint64_t bits = in.bigEndian(std::size_t(1) << low);
                if (!in.ok()) return false;
                if (low == 2) {
                    float f;
                    // Narrowed first so that memcpy takes the right four bytes whatever the
                    // machine's byte order.
                    const uint32_t b32 = static_cast<uint32_t>(bits);
                    std::memcpy(&f, &b32, sizeof f);
                    v = Value(static_cast<double>(f));
                } else {
                    double d;
                    std::memcpy(&d, &bits, sizeof d);
                    v = Value(d);
                }
                break;
            }
            case 0x3: {
                if (low != 3) return false;
                const uint64_t bits = in.bigEndian(8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                // The bound keeps the cast to int64_t defined, since NaN or a too large double has
                // no integer result.
                if (!in.ok() || !std::isfinite(d) || std::fabs(d) > 1e15) return false;
                // The cast drops the fraction toward zero, so 1.9 and -1.9 become 1 and -1 before
                // the offset is added.
                v = Value(static_cast<int64_t>(d) + PlistLimits::kEpochOffset);
                break;
            }
            case 0x4: {
                uint64_t n = 0;
                if (!count(in, marker, n) || n > in.left() || !spendText(n)) return false;
                v = Value(in.bytes(static_cast<std::size_t>(n)));
                break;
            }
            case 0x5:
            case 0x6: {
                std::string text;
                if (!readText(in, marker, text)) return false;
                v = Value(std::move(text));
                break;
            }
            case 0x8: {
                // The low nibble is the width less one: 0x80 reads one byte, 0x87 eight, and from
                // 0x88 on bigEndian() refuses.
                const uint64_t u = in.bigEndian(low + 1);
                if (!in.ok()) return false;
                v = Value(static_cast<int64_t>(u));
                break;
            }
            case 0xA:
            case 0xC: {
                uint64_t n = 0;
                std::vector<uint64_t> refs;
                // readRefs() runs before spend(), so n is already limited by the bytes present
                // when it is multiplied.
                if (!count(in, marker, n) || !readRefs(in, n, refs) || !spend(n * sizeof(Value))) return false;
                if (next.target && next.depth <= PlistLimits::kMaxDepth) {
                    *next.target = Value(Value::Array(refs.size()));
                }
                for (std::size_t i = refs.size(); i-- > 0;) {
                    Value* slot = next.target ? next.target->mutableObjectAtIndex(i) : nullptr;
                    pending.push_back({slot, refs[i], next.depth + 1});
                }
                return true;
            }
            case 0xD: {
                uint64_t n = 0;
                std::vector<uint64_t> keyRefs;
                std::vector<uint64_t> valueRefs;
                // All key references come first, then all value references, so key i belongs to
                // valueRefs[i].
                if (!count(in, marker, n) || !readRefs(in, n, keyRefs) || !readRefs(in, n, valueRefs) ||
                    !spend(n * PlistLimits::kEntryBytes)) {
                    return false;
                }
                // Keys are checked whether or not the entry is kept; a key
                // given twice keeps its last value.
                std::map<std::string, uint64_t> entries;
                for (std::size_t i = 0; i < keyRefs.size(); ++i) {
                    std::string key;
                    if (!readKey(keyRefs[i], key)) return false;
                    entries[std::move(key)] = valueRefs[i];
                }
                const bool keep = next.target && next.depth <= PlistLimits::kMaxDepth;
                if (keep) *next.target = Value(Value::Dictionary());
                for (const auto& entry : entries) {
                    Value* slot = nullptr;
                    if (keep) {
                        // The null entry goes in first to give the child a place to be written to
                        // later; that place has to stay put while further keys are added.
                        next.target->setObject(entry.first, Value());
                        slot = next.target->mutableObjectForKey(entry.first);
                    }
                    pending.push_back({slot, entry.second, next.depth + 1});
                }
                return true;
            }
            default: return false;
        }
        // A value deeper than kMaxDepth has been checked by now and is dropped; its place stays
        // null.
        if (next.target && next.depth <= PlistLimits::kMaxDepth) *next.target = std::move(v);
        return true;
    }

    // Borrowed: the caller's bytes must outlive the reader.
    const unsigned char* data_;
    const std::size_t size_;
    std::size_t offsetWidth_ = 0;
    std::size_t refWidth_ = 0;
    uint64_t objectCount_ = 0;
    uint64_t top_ = 0;
    uint64_t tableStart_ = 0;
    std::size_t keptBudget_ = 0;
};

}  // namespace

bool BinaryPlistParser::isBinary(const unsigned char* data, std::size_t size) {
    return size >= 6 && std::memcmp(data, "bplist", 6) == 0;
}

bool BinaryPlistParser::parse(const unsigned char* data, std::size_t size, Value& out) {
    if (!isBinary(data, size)) return false;
    return Reader(data, size).read(out);
}

}  // namespace engine
