/*
 * Converts game commands to their text form and back. Both directions take the word from
 * GameVerbName and the count of numbers from GameVerbNumbers, so a change to either function
 * changes the formatter and the parser together. Parsing splits the text first, then finds the
 * verb, and reads the numbers last.
 */
#include "board/GameCommand.h"

#include <array>
#include <vector>

#include "model/TextFields.h"
#include "platform/AsciiCase.h"

namespace vasq::board {

namespace {

// The parser tries only the verbs in this list; one missing here could still be formatted but
// would never be parsed.
constexpr std::array<GameVerb, 5> kVerbs = {GameVerb::Move, GameVerb::Occupation, GameVerb::Attack,
                                             GameVerb::Summon, GameVerb::Heal};

// No cell or slot is negative: a game command's numbers carry no sign.
std::optional<std::int32_t> ReadCommandNumber(std::string_view text) {
    return model::TextFields::ReadWholeNumber(text, model::TextFields::NumberSign::Refused);
}

}  // namespace

const char* GameVerbName(GameVerb verb) {
    switch (verb) {
        case GameVerb::Move: return "Move";
        case GameVerb::Occupation: return "Occupation";
        case GameVerb::Attack: return "Attack";
        case GameVerb::Summon: return "Summon";
        case GameVerb::Heal: return "Heal";
    }
    return "";
}

int GameVerbNumbers(GameVerb verb) {
    return verb == GameVerb::Occupation || verb == GameVerb::Heal ? 1 : 2;
}

std::string FormatGameCommand(const GameCommand& command) {
    std::string text = GameVerbName(command.Verb);
    text += ' ';
    text += std::to_string(command.First);
    // The unused -1 of a one-number verb stays out of the text, as the parser would refuse its
    // sign.
    if (GameVerbNumbers(command.Verb) == 2) {
        text += ' ';
        text += std::to_string(command.Second);
    }
    return text;
}

std::optional<GameCommand> ParseGameCommand(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Each blank ends a field, even an empty one, so "Heal  9" with two blanks gives three fields
    // where Heal takes two, and is refused. An empty text still yields one empty field, which
    // keeps fields.front() valid.
    while (true) {
        const std::size_t blank = text.find(' ', start);
        fields.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                             : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    for (GameVerb verb : kVerbs) {
        if (!platform::EqualsIgnoringAsciiCase(fields.front(), GameVerbName(verb))) continue;
        const int numbers = GameVerbNumbers(verb);
        // This count check must come before fields[1] and fields[2] are read.
        if (static_cast<int>(fields.size()) != numbers + 1) return std::nullopt;
        // Second stays -1 for a one-number verb, so the result compares equal to one built by
        // Occupation or Heal.
        GameCommand command{verb, -1, -1};
        const std::optional<std::int32_t> first = ReadCommandNumber(fields[1]);
        if (!first) return std::nullopt;
        command.First = *first;
        if (numbers == 2) {
            const std::optional<std::int32_t> second = ReadCommandNumber(fields[2]);
            if (!second) return std::nullopt;
            command.Second = *second;
        }
        return command;
    }
    return std::nullopt;
}

}  // namespace vasq::board
