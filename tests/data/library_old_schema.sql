-- A pattern library as made before back faces and the positioning and
-- selvedge columns existed: no picture.bkImage, no group_def.feed_no,
-- pos_mode, sc_mode, no indexes. One class, two patterns, three group rows.
CREATE TABLE picture (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL DEFAULT -1,
    name TEXT COLLATE NOCASE,
    width INTEGER,
    height INTEGER,
    Deleted INTEGER NOT NULL DEFAULT 0,
    image BLOB
);
CREATE TABLE class (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent_id INTEGER NOT NULL DEFAULT -1,
    name TEXT COLLATE NOCASE
);
CREATE TABLE group_def (picture_id INTEGER, start_line INTEGER, end_line INTEGER, [group] INTEGER, flag INTEGER);
CREATE TABLE color_def (picture_id INTEGER);
CREATE TABLE feeder_def (picture_id INTEGER, feeder_no INTEGER, group_no INTEGER);
CREATE TABLE feeder_assign (feeder_no INTEGER, list_a INTEGER, list_b INTEGER, list_c INTEGER, list_d INTEGER,
                            list_e INTEGER, list_f INTEGER, list_g INTEGER, list_h INTEGER);
INSERT INTO class (parent_id, name) VALUES (-1, '旧分类');
INSERT INTO picture (class_id, name, width, height) VALUES (1, '旧图形', 10, 20);
INSERT INTO picture (class_id, name, width, height) VALUES (-1, ' 边框 ', 4, 4);
INSERT INTO group_def VALUES (1, 20, 29, 12, 11);
INSERT INTO group_def VALUES (1, 0, 9, 10, 3);
INSERT INTO group_def VALUES (1, 10, 19, 5, 11);
