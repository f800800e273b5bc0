// Build-time generator of the emoji picker's table.
//
//     generate_emoji_table <emoji-test.txt> <output.cpp>
//
// Reads Unicode's emoji test data and writes a C++ source that defines
// `emoji_table::data`: one line per emoji a keyboard offers, in the file's
// order, as "<group>\t<emoji>\t<English name>\t<tone 1>\t...\t<tone 5>\n",
// where the tones are the same emoji in the five skin tones (light to dark)
// or empty. Lines "#<group name>\n" come first, one per group in order.
// Only fully-qualified emoji are taken; the "Component" group (the bare
// skin tones and hair styles) is left out, and a toned emoji is kept only
// as a tone of its base emoji, when every person in it has that same tone.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Emoji
{
    int group = 0;
    std::string text;
    std::string name;
    std::array<std::string, 5> tones;
};

std::string utf8(unsigned long cp)
{
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string &s, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(separator, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}

// 1 (light) to 5 (dark); 0 when the qualifier is not a skin tone.
int toneOf(const std::string &qualifier)
{
    static const std::map<std::string, int> tones { { "light skin tone", 1 },
                                                    { "medium-light skin tone", 2 },
                                                    { "medium skin tone", 3 },
                                                    { "medium-dark skin tone", 4 },
                                                    { "dark skin tone", 5 } };
    const auto it = tones.find(qualifier);
    return it == tones.end() ? 0 : it->second;
}

// A C string literal of the text: ASCII as is, every other byte in octal.
std::string literal(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: generate_emoji_table <emoji-test.txt> <output.cpp>\n";
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }

    std::vector<std::string> groups;
    std::vector<Emoji> emojis;
    std::map<std::string, std::size_t> byName;
    bool skipGroup = false;
    std::string line;
    while (std::getline(input, line)) {
        if (line.rfind("# group: ", 0) == 0) {
            const std::string group = trim(line.substr(9));
            skipGroup = group == "Component";
            if (!skipGroup)
                groups.push_back(group);
            continue;
        }
        if (skipGroup || line.empty() || line[0] == '#')
            continue;
        const auto semicolon = line.find(';');
        const auto hash = line.find('#');
        if (semicolon == std::string::npos || hash == std::string::npos || hash < semicolon)
            continue;
        if (trim(line.substr(semicolon + 1, hash - semicolon - 1)) != "fully-qualified")
            continue;

        std::string text;
        std::istringstream codes(line.substr(0, semicolon));
        std::string code;
        while (codes >> code)
            text += utf8(std::stoul(code, nullptr, 16));

        // "# 👍 E0.6 thumbs up": the name follows the version.
        const std::string comment = line.substr(hash + 1);
        const auto version = comment.find(" E");
        if (version == std::string::npos)
            continue;
        const auto nameStart = comment.find(' ', version + 2);
        if (nameStart == std::string::npos)
            continue;
        const std::string name = trim(comment.substr(nameStart + 1));

        // "man: medium skin tone, red hair" is a tone of "man: red hair".
        std::string base = name;
        std::vector<int> tones;
        const auto colon = name.find(": ");
        if (colon != std::string::npos) {
            std::vector<std::string> others;
            for (const std::string &qualifier : split(name.substr(colon + 2), ", ")) {
                if (const int tone = toneOf(qualifier))
                    tones.push_back(tone);
                else
                    others.push_back(qualifier);
            }
            if (!tones.empty()) {
                base = name.substr(0, colon);
                for (std::size_t i = 0; i < others.size(); ++i)
                    base += (i == 0 ? ": " : ", ") + others[i];
            }
        }
        if (!tones.empty()) {
            bool uniform = true;
            for (int tone : tones)
                uniform = uniform && tone == tones.front();
            const auto found = byName.find(base);
            if (uniform && found != byName.end() && emojis[found->second].tones[tones.front() - 1].empty())
                emojis[found->second].tones[tones.front() - 1] = text;
            continue;
        }
        byName.emplace(name, emojis.size());
        emojis.push_back({ int(groups.size()) - 1, text, name, {} });
    }

    std::ofstream output(argv[2]);
    output << "// Generated at build time from Unicode's emoji-test.txt; not to be edited.\n"
              "namespace emoji_table {\n"
              "extern const char data[];\n"
              "const char data[] =\n";
    for (const std::string &group : groups)
        output << "    " << literal("#" + group + "\n") << "\n";
    for (const Emoji &emoji : emojis) {
        std::string row = std::to_string(emoji.group) + "\t" + emoji.text + "\t" + emoji.name;
        for (const std::string &tone : emoji.tones)
            row += "\t" + tone;
        output << "    " << literal(row + "\n") << "\n";
    }
    output << "    ;\n"
              "} // namespace emoji_table\n";
    return output ? 0 : 1;
}
