/* Arkusz stylów: komentarz */
body {
    background-color: #FFFFFF;
    font-family: Verdana, "Times New Roman", serif;
    font-size: 12px;
    margin: 0 10px;
}
h1, h2 { color: navy; font-weight: bold; }
a:hover { text-decoration: underline; }
.ramka {
    border: 1px solid #808080;
    width: 50%;
}
#stopka { content: 'koniec'; }
