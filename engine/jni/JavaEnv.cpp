/*
 * Gives any thread a JNI environment and converts text between UTF-8 and UTF-16. The VM pointer
 * sits in one atomic slot shared by all threads, and setJavaVM must fill it before getEnv can
 * succeed. A thread attached here leaves a mark in thread-local storage, whose destructor detaches
 * it. The string functions go through the two converters, which decode to a code point first and
 * then encode it again.
 */
#include "jni/JavaEnv.h"

#include <atomic>

#include "base/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*>& vmSlot() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}

// Detaches a thread this library attached when that thread ends; threads the
// JVM attached itself are left alone.
struct ThreadAttachment {
    // Stays null on threads that were already attached, so the destructor leaves those alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local ThreadAttachment t_attachment;

constexpr char32_t kReplacement = 0xFFFD;

// Writes one code point in one to four bytes, without checking it; callers replace surrogates and
// values above 0x10FFFF beforehand. U+4E2D falls in the three-byte range and becomes E4 B8 AD.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left after the subtraction are split into two halves of ten. U+1F600 leaves
        // 0xF600, which gives D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

void JavaEnv::setJavaVM(JavaVM* vm) {
    vmSlot().store(vm);
}

JavaVM* JavaEnv::getJavaVM() {
    return vmSlot().load();
}

JNIEnv* JavaEnv::getEnv() {
    JavaVM* vm = getJavaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status != JNI_EDETACHED) {
        log("jni: cannot get the environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        log("jni: cannot attach the thread");
        return nullptr;
    }
    // Set only after a successful attach. Later calls on this thread find the environment through
    // GetEnv and do not attach again.
    t_attachment.vm = vm;
    return attached;
}

bool JavaEnv::clearException(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

jstring JavaEnv::newString(JNIEnv* env, const std::string& utf8) {
    if (env == nullptr) {
        return nullptr;
    }
    std::u16string units = utf8ToUtf16(utf8);
    // The length counts UTF-16 units, so a character outside the basic plane counts as two, and a
    // zero unit inside the text does not end it.
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    if (text == nullptr) {
        clearException(env);
    }
    return text;
}

std::string JavaEnv::toStdString(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return std::string();
    }
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) {
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
        if (clearException(env)) {
            return std::string();
        }
    }
    return utf16ToUtf8(units);
}

std::u16string JavaEnv::utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this sequence length; anything below it is an
        // overlong form and is refused further down.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1; c = lead & 0x1F; minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2; c = lead & 0x0F; minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3; c = lead & 0x07; minimum = 0x10000;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= extra && i + j < n; ++j) {
            unsigned char next = static_cast<unsigned char>(utf8[i + j]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            // Each continuation byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
            c = (c << 6) | (next & 0x3F);
        }
        if (j <= extra) {
            // Cut or interrupted sequence: one replacement for what was read.
            out += static_cast<char16_t>(kReplacement);
            // The byte that broke the sequence is not skipped but decoded afresh. E4 B8 41 gives
            // one U+FFFD and then the letter A.
            i += j;
            continue;
        }
        i += j;
        // Complete but not valid: C0 80 decodes to 0, below its minimum of 0x80, and becomes a
        // single U+FFFD.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
        } else {
            appendUtf16(out, c);
        }
    }
    return out;
}

std::string JavaEnv::utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    // Three bytes per unit is the upper bound, as a surrogate pair needs four bytes for its two
    // units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // Undoes the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                ++i;
            } else {
                // Only the high surrogate is replaced; the unit after it is looked at on its own
                // in the next round.
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace engine
