// Hero names: a hero is called "<given name> <surname>". Index 1 of the male
// list and of the surname list are the rare names of late, stronger heroes.
#include "dungeon/content_tables.h"

// kSurnameCount fixes the table length. Listing more names than that does not compile, and listing
// fewer leaves the remaining entries as null pointers, so the count and the list must change
// together. Entries are reached by position, with index 1 singled out, so inserting or reordering
// names shifts every later index. Both the pointers and the characters they point to are
// read-only.
const char* const SurnameTable[kSurnameCount] = {
    "Mallory", "Dawnbringer", "Glenstead", "Brandthelm", "Ambermere", "Wardshield", "Silverfall",
    "Emberfell", "Wolfwell", "Wildford", "Coldheart", "Redton", "Frostshield", "Everholt",
    "Mossheart", "Kingsgard", "Glengard", "Stonecrest", "Brandtshield", "Ashwick", "Ashmore",
    "Fairmere", "Ironley", "Ironshield", "Oakcrest", "Highshield", "Grimvale", "Goldgard",
    "Ambercrest", "Millwick", "Brightmere", "Crowshield", "Emberton", "Grimhart", "Hawkwyn",
    "Marshfall", "Wolfheart", "Halewell", "Rosshart", "Kingswick", "Goldton", "Fairfall",
    "Shadowblade", "Duskstead", "Stonestead", "Wardborn", "Northridge", "Mossbane", "Haleby",
    "Coldby", "Crowmark", "Fairmark", "Embercrest", "Emberholt", "Brandtmark", "Marshby",
    "Hawkfell", "Blackheart", "Marshwyn", "Goldfell", "Hawkby", "Oakshield", "Glenborn",
    "Ravenmere", "Ironridge", "Wardwick", "Millcrest", "Ironford", "Stormridge", "Highfell",
    "Northhollow", "Brandtwell", "Fairhart", "Thornheart", "Goldmere", "Millhollow", "Shadowwick",
    "Everwick", "Winterhelm", "Stormfall", "Evervale", "Northblade", "Millmark", "Fairhollow",
    "Grimmore", "Glenholt", "Rossley", "Stonewick", "Thornwell", "Wildshield", "Ashfell",
    "Wolfmere", "Wildwyn", "Thornton", "Thornmore", "Stonebane", "Ironvale", "Hawkton", "Ravenfell",
    "Crowton", "Mossfall", "Everby", "Marshshield", "Winterholt", "Glenwyn", "Mossmark",
    "Goldstead", "Ambermore", "Thornhollow", "Oakmere", "Northmere", "Rossblade", "Everford",
    "Hawkwell", "Marshley", "Highwick", "Marshfell", "Silvermark", "Halevale", "Highmark",
    "Ashfall", "Emberborn", "Frostwick", "Evermore", "Ashshield", "Haleheart", "Ironwick",
    "Wildmore", "Ravenhelm", "Goldwick", "Amberwyn", "Fairgard", "Shadowfall",
};

// The same length rule holds here with kMaleNameCount. Keep the rare name at index 1 when editing,
// since the surname list reserves the same position.
const char* const MaleNameTable[kMaleNameCount] = {
    "Adam", "Aurelion", "Aldous", "Bastian", "Cedric", "Dorian", "Edmund", "Florian", "Gideon",
    "Hector", "Ivan", "Julian", "Kaspar", "Lucan", "Magnus", "Nestor", "Oswin", "Percival",
    "Quentin", "Roland", "Silas", "Tobias", "Ulric", "Victor", "Wendel", "Yorick", "Zander",
    "Kelorrin", "Tamrin", "Alen", "Ulor", "Halor", "Darald", "Gavric", "Halwin", "Brenwen", "Osas",
    "Alald", "Calrin", "Barald", "Edenorn", "Joroan", "Gavmund", "Dunous", "Ivoas", "Garoran",
    "Edan", "Calenard", "Kelik", "Ulan", "Alden", "Barmar", "Matorard", "Hewwin", "Calen",
    "Nordric", "Aldanor", "Wilald", "Peras", "Wilmund", "Lorald", "Alor", "Darric", "Marmar",
    "Alenmund", "Validric", "Peremund", "Sevus", "Dunian", "Kelmar", "Halmund", "Jorarik", "Corwen",
    "Dareus", "Duneard", "Sevanus", "Brenek", "Sevan", "Calanas", "Baroras", "Gavek", "Calbert",
    "Rodik", "Brenas", "Wildric", "Calus", "Brenanon", "Wilorn", "Dunenmund", "Alaran", "Halan",
    "Rodas", "Roddric", "Sevor", "Matowen", "Sevidric", "Garoald", "Quinorus", "Wilous", "Coraron",
    "Garric", "Quinenmar", "Kelan", "Torbert", "Gerwen", "Dariek", "Matenian", "Hewric", "Heworn",
    "Fenaran", "Mator", "Ivoric", "Kelas", "Quindric", "Tamowen", "Berwen", "Aldik", "Aldmund",
    "Calek", "Brenimar", "Ivowin", "Aldeus", "Edaras", "Torawen", "Gavwin", "Marrin", "Torard",
    "Gavbert", "Kelormar", "Wilbert", "Seviek", "Matiwen", "Calwen", "Wilrin", "Ronian", "Eldabert",
};

// The same length rule holds here with kFemaleNameCount. No index of this list is singled out as
// rare.
const char* const FemaleNameTable[kFemaleNameCount] = {
    "Aiko", "Adela", "Beatrix", "Celene", "Dafne", "Elowen", "Fiora", "Greta", "Helga", "Ingrid",
    "Juna", "Katrin", "Liesel", "Maren", "Nadia", "Odile", "Petra", "Rosalind", "Saskia", "Thea",
    "Ursula", "Vesna", "Wilma", "Yvaine", "Zelda", "Isenelyn", "Freine", "Delewen", "Vimira",
    "Nolyn", "Calyn", "Noelle", "Marana", "Arimira", "Aina", "Beldra", "Katra", "Wynine", "Katelle",
    "Katrais", "Penra", "Orina", "Eleth", "Maria", "Rolimira", "Selwen", "Brimira", "Luith", "Oria",
    "Miria", "Roanne", "Clalyn", "Mirina", "Caith", "Ysaine", "Vinedra", "Helwen", "Belna",
    "Ysaise", "Dardra", "Cara", "Orimira", "Lialilyn", "Iseneine", "Wyndra", "Wyna", "Isena",
    "Freanne", "Penimira", "Saise", "Delrawen", "Ludra", "Selneise", "Tamanne", "Maris", "Gwenette",
    "Katlianne", "Belriora", "Luise", "Wynise", "Joise", "Katana", "Ysalyn", "Penwen", "Elna",
    "Elmira", "Penawen", "Daraise", "Joine", "Greraith", "Delith", "Tamwen", "Aiwen", "Maredra",
    "Helmira", "Rodra", "Unaith", "Delralyn", "Rorianne", "Vielyn", "Roriette", "Liana", "Viara",
    "Hellyn", "Tamette", "Brilyn", "Aririette", "Liawen", "Katliora", "Greine", "Unarimira",
    "Vielle",
};
