#!/usr/bin/env python3
"""Generates every SVG under assets/art/ and the manifest in its README.
Python 3 standard library only. Run: python3 tools/art/gen.py"""
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib
import gen_world, gen_bg, gen_ui, gen_pictures

def main():
    gen_world.all()
    gen_bg.all()
    gen_ui.all()
    gen_pictures.all()
    artlib.write_readme()

if __name__ == "__main__":
    main()
