#!/usr/bin/env python3
"""Writes a story of one generated level into a copy of the game's data folder, for measuring
what a large level costs on the real game path: N hosts, each with four services, 100 files,
100 file rules and a greeting, all known from the start and spread over the map.

    bench/make_level.py DATA_COPY HOSTS

The copy's engine.ini then starts that story, and DATA_COPY/enter-level.ngs is a nullgrid-run
script that makes a new profile and plays to the level's playing screen."""
import os
import sys


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    data, hosts = sys.argv[1], int(sys.argv[2])
    story = os.path.join(data, "zem-stories", "bench-big")
    level = os.path.join(story, "level-01")
    write(os.path.join(data, "bench-big.mod"),
          "Uji Beban\nzem-stories/bench-big\nSatu level dengan banyak server\n")
    write(os.path.join(story, "level-list"), "1\nlevel-01\n")
    write(os.path.join(level, "levelinfo"), "200 120\n")
    write(os.path.join(level, "data_messages", "list_messages"), "0\n")
    write(os.path.join(level, "level_objectives"), "1\nnone node-1000 5\nTemukan server\nPindai.\n")
    for picture in ("targetmap.bmp", "introimage.bmp"):
        src = os.path.join(data, "zem-stories", "jaringan-pertama", "level-01", picture)
        if os.path.exists(src):
            with open(src, "rb") as f, open(os.path.join(level, picture), "wb") as g:
                g.write(f.read())
    write(os.path.join(level, "levelintro-text-1"), "Uji beban.\n")
    write(os.path.join(level, "levelintro-text-2"), "Banyak server.\n")
    hostlist = [str(hosts)]
    for i in range(hosts):
        name = "node-%d" % (1000 + i)
        hostlist.append(name + " 1")
        h = os.path.join(level, name)
        write(os.path.join(h, "info"), "%d %d 5000 %d\n" % (i % 660, (i * 7) % 280, 64 * (i % 4)))
        write(os.path.join(h, "services"),
              "4\n21 ftp none\n22 ssh rn08\n80 http XEC,l<-:+\n443 https pw\n")
        rules = ["100"]
        os.makedirs(os.path.join(h, "files"), exist_ok=True)
        for f in range(100):
            file = "record-%d.dat" % (100 + f)
            with open(os.path.join(h, "files", file), "w") as out:
                out.write("x" * 300 if f % 10 == 0 else "")
            rules.append("%d %s" % (80 if f % 2 else 21, file))
        write(os.path.join(h, "filerules"), "\n".join(rules) + "\n")
        write(os.path.join(h, "motd", "80"), "Selamat datang di %s\n" % name)
    write(os.path.join(level, "hostlist"), "\n".join(hostlist) + "\n")
    write(os.path.join(data, "zem-data", "engine.ini"),
          "skin terminal\nvolume 0\nfxvolume 0\nmod bench-big.mod\nautosubmit 0\n"
          "dynamic_difficulty 0\n")
    write(os.path.join(data, "enter-level.ngs"),
          "frames 1\nkey down\nkey enter\ntype uji\nkey enter\n"
          "expect-state mode MODE_LEVELINTRO\nkey enter\nexpect-state mode MODE_INGAME\n"
          "frames 2\n")


if __name__ == "__main__":
    main()
