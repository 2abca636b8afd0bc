#pragma once

#include <array>
#include <streambuf>

// An output buffer of fixed size that is written over and over: a report of any length costs
// no more memory than this, and every byte of it is still written somewhere.
class DiscardBuffer : public std::streambuf {
public:
    DiscardBuffer() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

protected:
    int overflow(int c) override {
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        if (c != traits_type::eof()) sputc(static_cast<char>(c));
        return traits_type::not_eof(c);
    }

private:
    std::array<char, 1 << 16> bytes_{};
};
