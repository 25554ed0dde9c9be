#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

namespace dbase::detail {

// A single-byte code page: every byte decodes to one UTF-16 unit, and a
// character encodes only when the page has a byte for it.
class CodePage
{
public:
    // The code page a language driver byte names; a byte we do not know
    // (0 included) reads as Windows 1250, the program's own page.
    static const CodePage &forLanguageDriver(std::uint8_t driver);
    static const CodePage &windows1250();
    static constexpr std::uint8_t Windows1250Driver = 0xC8;

    int number() const { return m_number; }

    char16_t toUnicode(unsigned char byte) const { return m_full[byte]; }
    // The byte for a character, or -1 when the page cannot hold it.
    int fromUnicode(char16_t c) const
    {
        if (c < 0x80)
            return c;
        return c < ReverseSize ? m_reverse[c] - 1 : -1;
    }

    // Inline: every text value read is made here.
    QString decode(const char *bytes, qsizetype size) const
    {
        QString text(size, Qt::Uninitialized);
        decodeInto(bytes, size, reinterpret_cast<char16_t *>(text.data()));
        return text;
    }
    void decodeInto(const char *bytes, qsizetype size, char16_t *out) const;
    // Encodes text into out (text.size() bytes); returns the index of the
    // first character the page cannot hold, or -1 when all were written.
    qsizetype encode(QStringView text, char *out) const;

    CodePage(int number, const char16_t *high);

    // Whether decoding uses the processor's 512-bit byte lookups where it
    // has them (the default); tests turn it off to check the other way.
    static void useWideLookups(bool on);

private:
    static constexpr char16_t ReverseSize = 0x2600; // every page here stays below
    int m_number;
    char16_t m_full[256];
    // the two bytes of the characters of the upper half, for lookups of
    // many bytes at once
    alignas(64) unsigned char m_highLow[128];
    alignas(64) unsigned char m_highHigh[128];
    std::unique_ptr<std::int16_t[]> m_reverse; // byte + 1, 0 = none
};

} // namespace dbase::detail
