// The functions of main.cpp, which has no header of its own.
#pragma once

#include <vector>

using Tabla = std::vector<std::vector<int>>;

void AdatokRandom(Tabla &t, int n);
void TablaLista(Tabla &t);
int Pontszam(int i, Tabla &t);
int Feladat36(Tabla &t);
int feladat36_main(); // main, renamed for the tests
