#pragma once
// A game command as one value: its verb and its numbers. The same value is built by the map
// click handling, sent and received by the network layer and executed by the board, and it has
// one text form ("Move 12 13", "Occupation 7", "Attack 3 21", "Summon 2 40", "Heal 9") with one
// formatter and one parser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vasq::board {

enum class GameVerb { Move, Occupation, Attack, Summon, Heal };

struct GameCommand {
    GameVerb Verb = GameVerb::Move;
    // Move, Attack: the unit's cell; Occupation, Heal: the cell; Summon: the army slot (not a
    // catalogue id).
    std::int32_t First = -1;
    // Move, Attack, Summon: the target cell; unused (-1) for Occupation and Heal.
    std::int32_t Second = -1;

    static GameCommand Move(std::int32_t fromCell, std::int32_t toCell) {
        return {GameVerb::Move, fromCell, toCell};
    }
    static GameCommand Occupation(std::int32_t cell) { return {GameVerb::Occupation, cell, -1}; }
    static GameCommand Attack(std::int32_t attackerCell, std::int32_t targetCell) {
        return {GameVerb::Attack, attackerCell, targetCell};
    }
    static GameCommand Summon(std::int32_t slot, std::int32_t cell) {
        return {GameVerb::Summon, slot, cell};
    }
    static GameCommand Heal(std::int32_t cell) { return {GameVerb::Heal, cell, -1}; }

    bool operator==(const GameCommand&) const = default;
};

// The verb as written on the wire, capital initial: "Move", "Occupation", "Attack", "Summon",
// "Heal".
const char* GameVerbName(GameVerb verb);
// How many numbers follow the verb: 2 for Move, Attack and Summon, 1 for Occupation and Heal.
int GameVerbNumbers(GameVerb verb);

// "Verb n" or "Verb n m", numbers in decimal, one blank between fields.
std::string FormatGameCommand(const GameCommand& command);

// The command of a text in that form; the verb's case is ignored. Anything else gives nullopt:
// an empty text, an unknown verb, too few or too many fields, a field that is not a whole
// 32-bit number without sign (no cell or slot is negative), or blanks other than the single
// ones between fields.
std::optional<GameCommand> ParseGameCommand(std::string_view text);

}  // namespace vasq::board
