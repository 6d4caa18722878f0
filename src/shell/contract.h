// A new contract made while the story list waits: nullgrid-mod generate runs beside the game with a
// fresh seed, writes an eight-level story into the player's stories folder and proves every level
// by playing it, reporting its progress line by line; the story list draws that progress.
#pragma once

#include <string>

constexpr int CONTRACT_LEVELS = 8;

enum class ContractState { Idle, Working, Done, Failed };

struct ContractProgress {
    ContractState state = ContractState::Idle;
    int step = 0, steps = 0;
    std::string text;       // what is being done now, as the helper said it
    std::string storyFile;  // the new story's file, once started
};

// Starts a new contract; false (nothing started) when the helper cannot be started.
bool startContract();
// Takes what the helper reported since the last call (one line when the runner asked to wait, so
// scripted runs see the same frames every time) and returns where it stands. Done and Failed are
// returned once; the state is Idle again afterwards.
const ContractProgress& pollContract();
const ContractProgress& contractProgress();
// Ends a running contract and removes what it wrote.
void cancelContract();
// The scripted runner plays on a virtual clock: each poll then waits for the helper's next line.
void setContractWaits(bool wait);
