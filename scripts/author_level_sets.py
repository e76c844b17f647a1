#!/usr/bin/env python3
"""Writes the A/B level sets (harder, shorter, vertical, bonus, ping-pong), their level templates and
the road pieces only they use. The files it writes are the editor data; edit the tables below and run
it again from the repository root:

    python3 scripts/author_level_sets.py

Road pieces run along +Z from a Beginning at their root to an Ending; the road is 12 wide (x in
[-6, 6]). Walls on layer "Obstacle" cut the balls that touch them; the bot steers around them.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ROAD_W = 12.0
SURFACE = "#ECE8FA"
RAIL_WIDTH = 0.4   # the hand-made pieces' rails: 0.4 wide, 0.8 high, their inner face on the road's edge
RAIL_HEIGHT = 0.8
EDGE = "#8E7CF0"


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def r(v):
    return round(v, 4)


def slab(name, z0, length, y0=0.0, y1=None, width=ROAD_W, x=0.0, colour=SURFACE, rails=True):
    """A road slab from z0 to z0+length whose top runs from height y0 to y1 (a slope when they differ)."""
    if y1 is None:
        y1 = y0
    rise = y1 - y0
    run = math.hypot(length, rise)
    angle = -math.degrees(math.atan2(rise, length))
    cz, cy = z0 + length / 2, (y0 + y1) / 2
    # The box's top face is its centre + 0.5 along its own up; tilt moves that a little.
    up_y, up_z = math.cos(math.radians(angle)), math.sin(math.radians(-angle))
    body = {
        "name": name,
        "layer": "Environment",
        "position": [x, r(cy - 0.5 * up_y), r(cz + 0.5 * up_z)],
        "scale": [width, 1, r(run)],
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "RoadSegmentSettings"}],
        "children": [
            {"name": "Surface", "position": [0, 0.5, 0], "rotation": [90, 0, 0],
             "components": [{"type": "SpriteRenderer", "size": [1, 1], "color": colour}]},
            {"name": "EdgeLeft", "position": [-0.479, 0.51, 0], "rotation": [90, 0, 0],
             "components": [{"type": "SpriteRenderer", "size": [0.5 / width, 1], "color": EDGE}]},
            {"name": "EdgeRight", "position": [0.479, 0.51, 0], "rotation": [90, 0, 0],
             "components": [{"type": "SpriteRenderer", "size": [0.5 / width, 1], "color": EDGE}]},
        ],
    }
    if angle:
        body["rotation"] = [r(angle), 0, 0]
    out = [body]
    if rails:
        # The rails stand flush on the road's edge, square-ended like the other pieces' rails, so they
        # meet at every join. A sloped rail is a little longer: its ends are square to the slope, and
        # without the overlap the next rail's end leaves a wedge of sky above the join.
        overlap = 2 * RAIL_HEIGHT * abs(math.sin(math.radians(angle)))
        for side, sx in (("Left", -1), ("Right", 1)):
            rail = {
                "name": f"{name} {side} Rail",
                "position": [r(x + sx * (width / 2 + RAIL_WIDTH / 2)), r(cy + 0.2), r(cz)],
                "scale": [RAIL_WIDTH, RAIL_HEIGHT, r(run + overlap)],
                "components": [{"type": "MeshFilter", "mesh": "Cube"},
                               {"type": "MeshRenderer", "material": "road_edge"}],
            }
            if angle:
                rail["rotation"] = [r(angle), 0, 0]
            out.append(rail)
    return out


def wall(name, x0, x1, z, y=0.0, depth=1.0, height=2.2, moving=False):
    """A wall across part of the road, from x0 to x1, that cuts the balls it touches."""
    return {
        "name": name,
        "layer": "Moving Obstacle" if moving else "Obstacle",
        "position": [r((x0 + x1) / 2), r(y + height / 2), r(z)],
        "scale": [r(x1 - x0), height, depth],
        "components": [
            {"type": "MeshFilter", "mesh": "RoundedCube"},
            {"type": "MeshRenderer", "material": "obstacle"},
            {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        ],
    }


def pickup(x, z, y=0.0):
    return {"prefab": "prefabs/pieces/pickup_ball", "position": [r(x), r(y + 0.7), r(z)]}


def arrow(name, x, z, y=0.0, colour="#FFB84D", flip=False):
    """A painted chevron on the road pointing where the lane goes."""
    return {"name": name, "position": [r(x), r(y + 0.03), r(z)], "rotation": [90, 0, -35 if flip else 35],
            "components": [{"type": "SpriteRenderer", "size": [0.6, 3.0], "color": colour}]}


def piece(name, length, parts, end_y=0.0):
    return {
        "name": name,
        "children": [{"name": "Beginning"}, {"name": "Ending", "position": [0, r(end_y), length]}] + parts,
    }


# ---------------------------------------------------------------- new road pieces

def new_pieces():
    p = {}
    # Vertical: the road climbs, drops, jumps a hump and steps down. Every piece ends at the height
    # it began: the drapa's root runs at one height while its heads follow the road, and the wall
    # finish meets the root.
    p["road_climb"] = piece("RoadClimb", 50, slab("Ramp", 0, 25, 0, 4) + slab("Top", 25, 15, 4, 4)
                            + slab("Down", 40, 10, 4, 0)
                            + [pickup(x, z, 4) for x, z in ((-2, 30), (0, 33), (2, 36))])
    p["road_drop"] = piece("RoadDrop", 50, slab("Rise", 0, 20, 0, 4) + slab("Ledge", 20, 10, 4, 4)
                           + slab("Fall", 30, 8, 4, 0) + slab("Below", 38, 12, 0, 0)
                           + [pickup(x, 44) for x in (-3, -1.5, 0, 1.5, 3)])
    p["road_hump"] = piece("RoadHump", 60, slab("Up", 0, 20, 0, 3) + slab("Crest", 20, 10, 3, 3)
                           + slab("Down", 30, 20, 3, 0) + slab("Flat", 50, 10, 0, 0)
                           + [pickup(0, z, 3) for z in (22, 25, 28)])
    p["road_steps_down"] = piece("RoadStepsDown", 60, slab("Rise", 0, 18, 0, 4) + slab("Step 1", 18, 10, 4, 4)
                                 + slab("Slope 1", 28, 6, 4, 2) + slab("Step 2", 34, 12, 2, 2)
                                 + slab("Slope 2", 46, 6, 2, 0) + slab("Step 3", 52, 8, 0, 0)
                                 + [wall("Block", -6, -2, 22, 4), wall("Block 2", 2, 6, 40, 2)])
    # Its walls stand on the flat top, where a drapa coming over the crest meets them.
    p["road_climb_walls"] = piece("RoadClimbWalls", 60, slab("Ramp", 0, 20, 0, 5) + slab("Top", 20, 25, 5, 5)
                                  + slab("Down", 45, 15, 5, 0)
                                  + [wall("Wall Left", -6, -1.5, 27, 5), wall("Wall Right", 1.5, 6, 39, 5)]
                                  + [pickup(x, 33, 5) for x in (-3, 3)])
    # Ping-pong: the open lane swings from one side of the road to the other.
    def turn(name, first):
        s = -1 if first == "left" else 1
        parts = slab("Road", 0, 45)
        parts += [wall("Wall A", *sorted((s * 6.0, s * 1.0)), 12), wall("Wall B", *sorted((-s * 6.0, -s * 1.0)), 34)]
        parts += [arrow(f"Arrow {i}", -s * 3.5 + (i * s * 2.3), 4 + i * 5, flip=(s > 0)) for i in range(3)]
        parts += [pickup(-s * 3.5, z) for z in (8, 10)] + [pickup(s * 3.5, z) for z in (22, 25)]
        return piece(name, 45, parts)
    p["road_turn_left"] = turn("RoadTurnLeft", "right")
    p["road_turn_right"] = turn("RoadTurnRight", "left")
    p["road_slalom"] = piece("RoadSlalom", 60, slab("Road", 0, 60)
                             + [wall(f"Gate {i}", *((-6, -2.5) if i % 2 == 0 else (2.5, 6)), 6 + i * 17) for i in range(4)]
                             + [pickup(4 if i % 2 == 0 else -4, 10 + i * 17) for i in range(4)])
    # Harder: tighter gaps that a wide drapa pays for.
    p["walls_narrow"] = piece("WallsNarrow", 45, slab("Road", 0, 45)
                              + [wall("Left", -6, -3.5, 14), wall("Right", 3.5, 6, 14),
                                 wall("Left 2", -6, -2.75, 32), wall("Right 2", 2.75, 6, 32)]
                              + [pickup(0, z) for z in (6, 9, 22, 25, 40)])
    p["walls_gauntlet"] = piece("WallsGauntlet", 60, slab("Road", 0, 60)
                                + [wall("Centre 1", -1.25, 1.25, 10), wall("Left 2", -6, -3.5, 26), wall("Right 2", 3.5, 6, 42),
                                   wall("Centre 3", -1, 1, 56)])
    # A block on one side: the drapa gives up its edge columns or squeezes past. (A block in the middle
    # costs nearly everything: the columns either side close up through it.)
    p["wall_side"] = piece("WallSide", 40, slab("Road", 0, 40) + [wall("Block", 1.5, 6, 14), wall("Block 2", -6, -3, 28)]
                           + [pickup(x, 20) for x in (-4.5, -3, 3, 4.5)])
    p["road_short"] = piece("RoadShort", 15, slab("Road", 0, 15))
    # The last test of a level: two walls across the road, each with a door at one edge. A drapa that
    # reads them keeps what fits through both doors; a careless one runs into a wall with everything.
    # The walls stand far apart: a long drapa's tail is still passing the first while its head
    # looks for the second door, and swinging across early would cut the tail on the first.
    # A length gate row behind the second door pays a careful line back for the columns the doors cost;
    # a careless one never gets there.
    p["walls_doors"] = piece("WallsDoors", 102, slab("Road", 0, 72)
                             + [wall("Wall Left", -6, 0.3, 12), wall("Wall Right", -0.3, 6, 62)]
                             + [arrow("Arrow Right", 3.6, 4), arrow("Arrow Left", -3.6, 50, flip=True)]
                             + [pickup(x, 68) for x in (-4.2, -2.8)]
                             + [{"prefab": "prefabs/track/gates_length_pair", "position": [0, 0, 72]}])
    return p


# ---------------------------------------------------------------- finishes and the level end

def bonus_finish():
    """Every ball that reaches the pool of diamonds pays one; the last one wins the level."""
    parts = slab("Road", 0, 30)
    parts.append({"name": "Diamond Pool", "layer": "Default", "tag": "FinishForBonusLevel", "position": [0, 1.5, 24],
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": [13, 3, 2]},
                                 {"type": "SpriteRenderer", "size": [13, 3], "color": "#62D2FF88"}]})
    parts.append({"name": "Banner", "position": [0, 6, 26],
                  "components": [{"type": "TextLabel", "text": "奖励关", "fontSize": 2.4, "color": "#FFE36E",
                                  "outlineColor": "#1A1A40"}]})
    parts += [{"name": f"Gem {i}", "position": [-5 + i * 2.5, 3.5, 25],
               "components": [{"type": "MeshFilter", "mesh": "Icosahedron"},
                              {"type": "MeshRenderer", "material": "diamond"}]} for i in range(5)]
    return {"name": "FinishBonus", "children": [{"name": "Beginning"}] + parts}


# The level-end variants: (file stem, root name, finish, length up to the finish's far end).
END_VARIANTS = {
    "end_wall": ("EndWall", "prefabs/track/finish_wall", 30),
    "end_stack": ("EndStack", "prefabs/track/finish_stack", 30),
    "end_wheel": ("EndWheel", "prefabs/track/finish_wheel", 50),  # the wheel's back wall stands at 45
    "end_holes": ("EndHoles", "prefabs/track/finish_holes", 66),  # the chest sits at 59
}
# The ends the level number chooses between, and the ones the alternative-end cohort gets instead.
USUAL_ENDS = ["end_wall", "end_stack"]
ALTERNATIVE_ENDS = ["end_wheel", "end_holes"]
LONGEST_END = max(length for _, _, length in END_VARIANTS.values())


def end_variant(name, finish_prefab, length):
    return {"name": name, "components": [{"type": "LevelPartPlacerBehaviour", "EndTransform": "@Ending"}],
            "children": [{"name": "Ending", "position": [0, 0, length]}, {"prefab": finish_prefab}]}


def level_end(name="LevelEnd", usual=USUAL_ENDS, alternative=ALTERNATIVE_ENDS):
    """A level's last piece: a slot that builds the end of the level's number among `usual` or, in
    the cohort with the alternative ends, among `alternative`."""
    def slots(stems):
        return [f"prefab:prefabs/track/{stem}:LevelPartPlacerBehaviour" for stem in stems]
    return {
        "name": name,
        "components": [
            {"type": "LevelPartPlacerBehaviour", "EndTransform": "@Ending", "RandomObjects": slots(usual)},
            {"type": "ABTest_AlternativeEnd_LevelPartPlacerUpdater", "_levelPartPlacer": "@:LevelPartPlacerBehaviour",
             "_alternativeEndParts": slots(alternative)},
        ],
        "children": [{"name": "Beginning"}, {"name": "Ending", "position": [0, 0, 30]}],
    }


# The classic templates each name their own finish; those that stack or meet the wall end on these
# slots instead, so that the alternative-end cohort gets the wheel or the holes there too.
CLASSIC_END_SLOTS = {
    "level_end_stack": ("LevelEndStack", ["end_stack"], ["end_wheel"]),
    "level_end_wall": ("LevelEndWall", ["end_wall"], ["end_holes"]),
}


# ---------------------------------------------------------------- level templates

GATES = {
    "width": "prefabs/track/gates_width_pair",
    "length": "prefabs/track/gates_length_pair",
    "mixed": "prefabs/track/gates_mixed_pair",
    "width_i": "prefabs/track/gates_width_pair_indicators",
    "length_i": "prefabs/track/gates_length_pair_indicators",
    "mixed_i": "prefabs/track/gates_mixed_pair_indicators",
    "single_w": "prefabs/track/gate_single_width",
    "single_l": "prefabs/track/gate_single_length_indicators",
}
LENGTHS = {}


def length_of(prefab):
    if prefab not in LENGTHS:
        with open(os.path.join(ROOT, prefab + ".json"), encoding="utf-8") as f:
            doc = json.load(f)
        end = [c for c in doc.get("children", []) if c.get("name") == "Ending"]
        LENGTHS[prefab] = end[0]["position"][2] if end else 30
    return LENGTHS[prefab]


def start_road():
    return slab("Start Road", -20, 30)


P = "prefabs/pieces/"
T = "prefabs/track/"
# The A/B switches' extra pieces, by the updater field that adds them. A piece this content does not
# have is left out.
UPDATER_PIECES = {
    "_piecesToAdd": [P + "tube_glass", P + "glass_balls"],
    "_breakableDoor": P + "wall_breakable",
    "_splitObstacle": T + "split_lane",
    "_longJump": P + "jump_ramp",
    "_pitStop": P + "pit_stop",
}


def exists(prefab):
    return os.path.exists(os.path.join(ROOT, prefab + ".json"))


def updater():
    u = {"type": "ABTest_NewObstacles_LevelProviderUpdater", "_levelPartProvider": "@Pieces:DefaultProvider"}
    for field, what in UPDATER_PIECES.items():
        if isinstance(what, list):
            u[field] = ["prefab:" + p for p in what if exists(p)]
        elif exists(what):
            u[field] = "prefab:" + what
    return u


def free_places(gates, count):
    """The piece numbers up to `count` that no gate row (From, Repeat) takes."""
    def taken(n, f, rep):
        return n == f or (rep > 0 and n > f and (n - f) % rep == 0)
    return [n for n in range(1, count + 1) if not any(taken(n, f, rep) for _, f, rep in gates)]


def level(name, width, length, pieces, count, gates, finish="prefabs/track/level_end", bonus=False, spare=None,
          last=None):
    """A level template: start road, drapa, and a piece chain of `count` pieces drawn from `pieces`
    with the gate rows of `gates` forced (From, Repeat) and walled pieces in the places they leave
    (`last`, when given, as the final piece)."""
    walls = [p for p in pieces if p in WALLED or p in FORCED]
    for extra in spare or []:
        if len(walls) < 3 and extra not in walls:
            walls.append(extra)
    assert len(walls) >= 2, f"{name}: two pieces with walls wanted, not {walls}"
    pieces = walls + [p for p in pieces if p not in walls]
    free = free_places(gates, count)
    assert not last or (free and free[-1] == count), f"{name}: its last piece is a gate row, not {last}"
    longest = max(length_of(p) for p in pieces + [GATES[g] for g, _, _ in gates] + ([last] if last else []))
    end_z = 10 + count * longest + LONGEST_END
    drapa = {"prefab": "prefabs/player/drapa", "name": "Drapa",
             "components": [{"type": "DrapaBehaviour", "StartWidth": width, "StartLength": length}]}
    if bonus:
        drapa["components"][0]["IsBonusLevel"] = True
    return {
        "name": name,
        "components": [{"type": "LevelBehaviour", "Spline": "@Road Spline:SplinePath",
                        "DieParticles": "@DieParticles:ParticleSystem"}],
        "children": [
            {"name": "Beginning", "position": [0, 0, -20]},
            {"name": "Ending", "position": [0, 0, end_z]},
            {"name": "Road Spline", "components": [{"type": "SplinePath", "points": [
                [0, 0, -20], [0, 0, r((end_z - 50) / 2)], [0, 0, end_z - 30]]}]},
        ] + start_road() + [
            drapa,
            {"name": "DieParticles", "components": [{"type": "ParticleSystem", "looping": False, "playOnAwake": False,
                                                     "rateOverTime": 0, "startLifetime": [0.4, 0.8],
                                                     "startSpeed": [3, 6], "gravityModifier": 1.0}]},
            {"name": "Pieces", "position": [0, 0, 10], "components": [
                {"type": "DefaultCollector"},
                {"type": "DefaultGenerator", "collector": "@Pieces:DefaultCollector", "_root": "@"},
                {"type": "DefaultProvider", "pieces": ["prefab:" + p for p in pieces], "KeepSameLevels": True,
                 # The walled pieces of the list take the places the gate rows leave, so every level
                 # makes a careless line pay; the rest are drawn.
                 "specialPieces": [{"Template": "prefab:" + GATES[g], "From": f, "Repeat": rep} for g, f, rep in gates]
                 + [{"Template": "prefab:" + (last if last and n == count else walls[i % len(walls)]), "From": n,
                     "Repeat": 0} for i, n in enumerate(free)]},
                {"type": "GenerationManager", "provider": "@Pieces:DefaultProvider", "_finishTemplate": "prefab:" + finish},
                {"type": "AmountGenerationModifier", "NumberOfTemplates": count, "GenerateFinish": True},
                updater(),
            ]},
        ],
    }


# Pieces with walls in the way: a careless line loses columns on them.
WALLED = {P + n for n in ("walls_doors", "walls_narrow", "walls_gauntlet", "wall_side", "road_slalom", "road_turn_left",
                          "road_turn_right", "road_climb_walls", "road_steps_down")}
# Pieces a template names that take a forced place too (the gate rows and the walls leave no place
# for a drawn piece in most templates).
FORCED = {P + n for n in ("pit", "jump_ramp")}
CLASSIC_LIKE = [P + "road_plain", P + "pickups_line", P + "pickups_sides", P + "pickups_zigzag", P + "road_dip",
                P + "bars_swinging", P + "bars_rotating", P + "road_long"]

# Each set: (template file stem, shown name, start width, start length, pieces, count, gate rows).
SETS = {
    "harder": {
        "title": "Harder Levels",
        "spare": [P + "walls_gauntlet", P + "walls_narrow"],  # walled pieces for a template that names fewer than three
        "levels": [
            ("hard_01", 3, 8, [P + "walls_narrow", P + "road_plain", P + "pickups_sides"], 7, [("width", 1, 3), ("length", 3, 3)]),
            ("hard_02", 3, 8, [P + "wall_side", P + "walls_narrow", P + "pickups_zigzag"], 8, [("mixed", 1, 3), ("length", 3, 3)]),
            ("hard_03", 3, 6, [P + "walls_gauntlet", P + "pickups_line", P + "pit", P + "road_dip"], 8, [("width", 1, 3), ("length_i", 3, 3)]),
            ("hard_04", 4, 6, [P + "walls_narrow", P + "walls_gauntlet", P + "bars_rotating"], 9, [("width", 1, 3), ("mixed", 3, 3)]),
            ("hard_05", 3, 9, [P + "wall_side", T + "split_lane", P + "walls_narrow", P + "pickups_sides"], 9, [("width_i", 1, 3), ("length", 3, 3)]),
            ("hard_06", 3, 6, [P + "walls_gauntlet", P + "wall_side", P + "pit", P + "road_plain"], 10, [("mixed", 1, 3), ("length", 3, 3)]),
            ("hard_07", 4, 6, [P + "walls_narrow", P + "road_slalom", P + "pickups_zigzag"], 10, [("width", 1, 3), ("length", 3, 3)]),
            ("hard_08", 3, 6, [P + "walls_gauntlet", P + "walls_narrow", P + "wall_side", T + "split_lane", P + "pit"], 11, [("mixed", 1, 3), ("length_i", 3, 3)]),
        ],
        # Every tenth level is a gauntlet.
        "special": [("hard_gauntlet", 3, 8, [P + "walls_gauntlet", P + "walls_narrow"], 9, [("width", 1, 3), ("length", 2, 3)], 10, 10)],
    },
    "shorter": {
        "title": "Shorter Levels",
        "spare": [P + "walls_narrow", P + "wall_side"],  # walled pieces for a template that names fewer than three
        "levels": [
            ("short_01", 3, 8, [P + "wall_side", P + "road_plain", P + "pickups_line", P + "pickups_sides"], 5, [("width", 1, 3), ("length", 3, 3)]),
            ("short_02", 3, 8, [P + "wall_side", P + "pickups_zigzag", P + "road_plain", P + "bars_swinging"], 5, [("width", 1, 3), ("length", 3, 3)]),
            ("short_03", 4, 8, [P + "wall_side", P + "road_dip", P + "pickups_sides"], 5, [("mixed", 1, 3), ("length", 3, 3)]),
            ("short_04", 3, 8, [P + "wall_side", P + "bars_rotating", P + "pickups_line", P + "road_short"], 5, [("width", 1, 3), ("length_i", 3, 3)]),
            ("short_05", 5, 8, [P + "walls_narrow", T + "split_lane", P + "pickups_sides", P + "road_plain"], 6, [("width", 1, 3), ("single_l", 3, 3)]),
            ("short_06", 3, 8, [P + "road_slalom", P + "pickups_zigzag", P + "road_dip"], 6, [("mixed_i", 1, 3), ("length", 3, 3)]),
            ("short_07", 4, 8, [P + "wall_side", P + "road_long", P + "pickups_line", P + "bars_swinging"], 6, [("width", 1, 3), ("mixed", 3, 3)]),
            ("short_08", 5, 8, [P + "walls_gauntlet", T + "split_lane", P + "road_short", P + "pickups_zigzag"], 7, [("width_i", 1, 3), ("length", 3, 3)]),
        ],
        # A sprint ends on the doors: its gate rows come so close together that nothing else stops a careless line.
        "special": [("short_sprint", 3, 10, [P + "wall_side", P + "road_short", P + "pickups_line"], 6, [("width", 1, 3), ("length", 2, 3)], 7, 7,
                     "prefabs/track/level_end", False, P + "walls_doors")],
    },
    "vertical": {
        "title": "Vertical Levels",
        "spare": [P + "road_climb_walls", P + "road_steps_down", P + "walls_narrow"],  # walled pieces for a template that names fewer than three
        "levels": [
            ("vert_01", 3, 8, [P + "wall_side", P + "road_climb", P + "road_plain", P + "road_drop"], 6, [("width", 1, 3), ("length", 3, 3)]),
            ("vert_02", 3, 8, [P + "wall_side", P + "road_hump", P + "pickups_line", P + "road_dip"], 7, [("width", 1, 3), ("length", 3, 3)]),
            ("vert_03", 4, 8, [P + "road_steps_down", P + "road_climb", P + "pickups_sides"], 7, [("mixed", 1, 3), ("length", 3, 3)]),
            ("vert_04", 3, 8, [P + "road_climb_walls", P + "road_drop", P + "road_hump"], 8, [("width", 1, 3), ("length_i", 3, 3)]),
            ("vert_05", 5, 8, [P + "wall_side", P + "road_dip", T + "split_lane", P + "road_climb", P + "road_drop"], 8, [("width", 1, 3), ("length", 3, 3)]),
            ("vert_06", 3, 8, [P + "road_steps_down", P + "road_hump", P + "road_climb"], 9, [("mixed_i", 1, 3), ("length", 3, 3)]),
            ("vert_07", 4, 8, [P + "road_climb_walls", P + "jump_ramp", P + "road_drop", P + "pickups_zigzag"], 9, [("width", 1, 3), ("mixed", 3, 3)]),
            ("vert_08", 4, 8, [P + "road_steps_down", P + "road_climb", P + "road_hump", T + "split_lane"], 10, [("width_i", 1, 3), ("length", 3, 3)]),
        ],
        "special": [("vert_tower", 3, 10, [P + "road_climb_walls", P + "road_climb"], 9, [("width", 1, 3), ("length", 2, 3)], 6, 6)],
    },
    "bonus": {
        "title": "Bonus Levels",
        "spare": [P + "walls_narrow", P + "wall_side", P + "walls_gauntlet"],  # walled pieces for a template that names fewer than three
        "levels": [
            ("bonus_set_01", 3, 8, [P + "wall_side", P + "road_plain", P + "pickups_line", P + "pickups_sides"], 6, [("width", 1, 3), ("length", 3, 3)]),
            ("bonus_set_02", 3, 8, [P + "wall_side", P + "pickups_zigzag", P + "road_dip", P + "bars_swinging"], 7, [("width", 1, 3), ("length", 3, 3)]),
            ("bonus_set_03", 4, 8, [P + "wall_side", P + "pickups_sides", P + "road_long"], 7, [("mixed", 1, 3), ("length", 3, 3)]),
            ("bonus_set_04", 3, 8, [P + "wall_side", P + "bars_rotating", P + "pickups_line", P + "road_hump"], 8, [("width", 1, 3), ("length_i", 3, 3)]),
            ("bonus_set_05", 5, 8, [P + "walls_narrow", T + "split_lane", P + "pickups_zigzag", P + "road_plain"], 8, [("width", 1, 3), ("single_l", 3, 3)]),
            ("bonus_set_06", 3, 8, [P + "walls_narrow", P + "pickups_sides", P + "road_dip"], 9, [("mixed_i", 1, 3), ("length", 3, 3)]),
            ("bonus_set_07", 4, 8, [P + "wall_side", P + "road_long", P + "bars_swinging"], 9, [("width", 1, 3), ("mixed", 3, 3)]),
            ("bonus_set_08", 4, 8, [P + "walls_narrow", T + "split_lane", P + "pickups_line"], 10, [("width_i", 1, 3), ("length", 3, 3)]),
        ],
        # The bonus level: gates and loose balls only, and a pool of diamonds that pays per ball.
        "special": [("bonus_level", 4, 8, [P + "wall_side", P + "pickups_line", P + "pickups_zigzag", P + "pickups_sides"], 6,
                     [("width", 1, 3), ("length", 2, 3)], 4, 5, "prefabs/track/finish_bonus", True, P + "walls_doors")],
    },
    "pingpong": {
        "title": "Ping-Pong Levels",
        "spare": [P + "road_slalom", P + "road_turn_left"],  # walled pieces for a template that names fewer than three
        "levels": [
            ("pong_01", 3, 8, [P + "road_turn_left", P + "road_turn_right", P + "road_slalom"], 8, [("width", 1, 3), ("length", 3, 3)]),
            ("pong_02", 3, 8, [P + "road_slalom", P + "pickups_zigzag", P + "road_turn_left"], 7, [("width", 1, 3), ("length", 3, 3)]),
            ("pong_03", 4, 8, [P + "road_turn_right", P + "road_slalom", P + "pickups_sides"], 8, [("mixed", 1, 3), ("length", 3, 3)]),
            ("pong_04", 3, 8, [P + "road_turn_left", P + "road_turn_right", P + "bars_rotating"], 8, [("width", 1, 3), ("length_i", 3, 3)]),
            ("pong_05", 5, 8, [T + "split_lane", P + "road_slalom", P + "road_turn_left"], 8, [("width", 1, 3), ("length", 3, 3)]),
            ("pong_06", 3, 8, [P + "road_turn_right", P + "pickups_zigzag", P + "road_slalom", P + "road_turn_left"], 9, [("mixed_i", 1, 3), ("length", 3, 3)]),
            ("pong_07", 4, 8, [P + "road_slalom", P + "road_turn_left", P + "road_turn_right"], 9, [("width", 1, 3), ("mixed", 3, 3)]),
            ("pong_08", 4, 8, [P + "road_turn_left", T + "split_lane", P + "road_turn_right", P + "road_slalom",
                                 P + "walls_narrow"], 11, [("width_i", 1, 3), ("length", 3, 3)]),
        ],
        "special": [("pong_rally", 3, 10, [P + "road_slalom", P + "road_turn_left", P + "road_turn_right"], 8, [("width", 1, 3), ("length", 3, 3)], 5, 8)],
    },
}


def title(stem):
    return " ".join(w.capitalize() if not w.isdigit() else w for w in stem.split("_"))


def level_set(key, plan):
    lv = []
    for stem, w, l, pieces, count, gates in plan["levels"]:
        write(f"prefabs/levels/{key}/{stem}.json", level(title(stem), w, l, pieces, count, gates, spare=plan["spare"]))
        lv.append(f"prefab:prefabs/levels/{key}/{stem}")
    specials = []
    for s in plan["special"]:
        stem, w, l, pieces, count, gates, frm, rep = s[:8]
        finish = s[8] if len(s) > 8 else "prefabs/track/level_end"
        bonus = s[9] if len(s) > 9 else False
        last = s[10] if len(s) > 10 else None
        write(f"prefabs/levels/{key}/{stem}.json", level(title(stem), w, l, pieces, count, gates, finish, bonus,
                                                          spare=plan["spare"], last=last))
        specials.append({"Template": f"prefab:prefabs/levels/{key}/{stem}", "From": frm, "Repeat": rep})
    write(f"levels/{key}.json", {
        "name": plan["title"],
        "active": False,
        "components": [
            {"type": "LevelGenerationManager", "provider": "@:LevelProvider"},
            {"type": "DefaultCollector"},
            {"type": "LevelGenerator", "collector": "@:DefaultCollector"},
            {"type": "LevelProvider", "levels": lv, "specialLevels": specials},
        ],
    })


def refresh_classic_updaters():
    """The classic templates are edited by hand; only their obstacle updater is ours to keep current."""
    for i in range(1, 9):
        rel = f"prefabs/levels/level_{i:02d}.json"
        path = os.path.join(ROOT, rel)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        stack = [doc]
        while stack:
            node = stack.pop()
            comps = node.get("components", [])
            for k, c in enumerate(comps):
                if c.get("type") == "ABTest_NewObstacles_LevelProviderUpdater":
                    fresh = updater()
                    fresh["_levelPartProvider"] = c.get("_levelPartProvider", fresh["_levelPartProvider"])
                    comps[k] = fresh
            stack.extend(node.get("children", []))
        write(rel, doc)


def main():
    refresh_classic_updaters()
    for name, doc in new_pieces().items():
        write(f"prefabs/pieces/{name}.json", doc)
    write("prefabs/track/finish_bonus.json", bonus_finish())
    for stem, (name, finish, length) in END_VARIANTS.items():
        write(f"prefabs/track/{stem}.json", end_variant(name, finish, length))
    write("prefabs/track/level_end.json", level_end())
    for stem, (name, usual, alternative) in CLASSIC_END_SLOTS.items():
        write(f"prefabs/track/{stem}.json", level_end(name, usual, alternative))
    for key, plan in SETS.items():
        level_set(key, plan)


if __name__ == "__main__":
    main()
