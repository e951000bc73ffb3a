#!/bin/sh
# Speaks just enough UCI to take part in a game, then answers every search with a
# move that is never legal; with "crash" as its argument it dies instead, with
# "slow" it first sleeps far past any short clock, with "hang" it never answers.
# The match harness must count the fault and score the game as lost by this side.
while read -r line; do
    case "$line" in
        uci) echo "id name faulty"; echo "option name Unused type check default false"; echo uciok ;;
        isready) echo readyok ;;
        go*)
            echo "info string thinking"
            [ "$1" = crash ] && exit 3
            [ "$1" = hang ] && continue
            [ "$1" = slow ] && sleep 1
            echo "bestmove a1a1" ;;
        quit) exit 0 ;;
    esac
done
