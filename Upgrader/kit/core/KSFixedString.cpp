/*
 * Splits text at every run of separator characters into tokens, strips blanks, tabs, line feeds
 * and carriage returns from each, and keeps only tokens left non-empty.
 */
#include "Upgrader/kit/core/KSFixedString.h"

#include <algorithm>

std::vector<std::string> SplitString(const std::string& text, const std::string& separators) {
    std::vector<std::string> tokens;
    for (size_t start = text.find_first_not_of(separators); start != std::string::npos;) {
        size_t end = text.find_first_of(separators, start);
        std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        token.erase(std::remove_if(token.begin(), token.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
                    token.end());
        if (!token.empty())
            tokens.push_back(token);
        // Skips the whole run of separators, so adjacent separators give no empty token; npos ends
        // the loop.
        start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
    return tokens;
}
