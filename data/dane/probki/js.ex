// Komentarz w jednej linii
/* Komentarz
   w wielu liniach */
var licznik = 0;
var napis = "Witaj";
var znak = 'x';
function pokaz(tekst, ile)
{
    for (var i = 0; i < ile; i++) {
        licznik += 1.5;
    }
    if (tekst != null)
        window.alert(tekst + " " + licznik);
    return true;
}
pokaz(napis, 3);
